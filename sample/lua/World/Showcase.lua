-- The world's showcase: the follow camera on a hero, a short cutscene that Space skips, then a missile in
-- an arc whose hit shakes the camera. The world is drawn as markers on a canvas, placed after the camera
-- has moved each frame.
local Showcase = {}

local camera, follow, hero, view, banner, markers
local missile, hit

local function place(marker, point)
  local screen = camera:WorldToScreenPoint(point)
  marker.anchoredPosition = Engine.Vector2(screen.x - 667, screen.y - 375)
end

local function say(text)
  banner.text = text
  print(string.format('[Showcase] %s (frame %d)', text, Engine.Time.frameCount))
end

local function follower()
  place(markers.Ground, hero.transform.position)
  place(markers.Hero, hero.transform.position + Engine.Vector3(0, 1, 0))
  if missile and missile.gameObject.activeSelf then place(markers.Missile, missile.transform.position) end
  if hit then place(markers.Hit, hit.transform.position) end
  if Showcase.cutscene and Engine.Input.GetKeyDown('space') then Showcase.cutscene:Skip() end
end

local function onHit(code)
  if code == 0 then
    hit = ResourceManager.Instance:LoadTemplate('World/Hit.template'):GetComponent(SfxBehavior)
    local at = missile.transform.position
    hit:UpdateSfx(at.x, at.y, at.z, 0)
    markers.Hit.gameObject:SetActive(true)
    say(string.format('the missile hit at (%.1f, %.1f, %.1f); the camera shakes', at.x, at.y, at.z))
  else
    missile.gameObject:SetActive(false)
    markers.Missile.gameObject:SetActive(false)
    say('the missile flew on and is gone')
  end
end

function Showcase.Launch()
  missile = ResourceManager.Instance:LoadTemplate('World/Missile.template'):GetComponent(MissileBehavior)
  missile:SetPosition(Engine.Vector3(-9, 0.5, 9))
  missile:InitTraceTargetCurveMove(Engine.Vector3(0, 1, 0), 3, 20, 0.5, 0.35, 0.7, 0.05, 0, 0, 0.2)
  missile:SetMoveParams(1, 0, onHit)
  missile:StartMove()
  markers.Missile.gameObject:SetActive(true)
  say('a missile is launched')
end

function Showcase.Start()
  local eye = Engine.SceneObject('Main Camera')
  eye.tag = 'MainCamera'
  camera = eye:AddComponent(Engine.Camera)
  follow = eye:AddComponent(CameraFollow)
  hero = Engine.SceneObject('Hero')
  follow.role = hero.transform
  view = ResourceManager.Instance:LoadTemplate('World/Showcase.template')
  markers = {}
  for _, name in ipairs({'Ground', 'Hero', 'Missile', 'Hit'}) do
    markers[name] = view.transform:Find(name).gameObject:GetComponent(Engine.RectTransform)
  end
  markers.Missile.gameObject:SetActive(false)
  markers.Hit.gameObject:SetActive(false)
  banner = view.transform:Find('Banner').gameObject:GetComponent(Engine.Text)
  CameraFollow.AddHandler(follower)

  local intro = ResourceManager.Instance:LoadTemplate('World/Intro.template')
  Showcase.cutscene = intro:GetComponent(Cutscene)
  CutscenePlayable.onPlayAction = function(kind, text)
    say(string.format('cutscene clip %d: %s (Space skips)', kind, text))
  end
  Showcase.cutscene:AddListener(function()
    Showcase.cutscene = nil
    say(string.format('the cutscene is over; time runs at %.2f', Engine.Time.timeScale))
    Showcase.Launch()
  end)
  Showcase.cutscene:SetToMainCamremaParams(camera, false, 0)
  Showcase.cutscene:Play()
end

return Showcase
