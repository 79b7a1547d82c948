-- The world's showcase: the follow camera on the arena's hero, a short cutscene that its Skip button or
-- Space skips, the hero's fight with the monster, then a missile in an arc from where the monster fell,
-- whose hit shakes the camera.
local Arena = require 'World.Arena'

local Showcase = {}

local camera, follow, hero, banner, skip
local missile, onOver

local function say(text)
  banner.text = text:gsub('^%[%a+%] ', '')
  print(string.format('%s (frame %d)', text, Engine.Time.frameCount))
end

local function skipCutscene()
  if Showcase.cutscene then Showcase.cutscene:Skip() end
end

local function skipper()
  if Engine.Input.GetKeyDown('space') then skipCutscene() end
end

local function onHit(code)
  if code == 0 then
    local hit = ResourceManager.Instance:LoadTemplate('World/Hit.template'):GetComponent(SfxBehavior)
    local at = missile.transform.position
    hit:UpdateSfx(at.x, at.y, at.z, 0)
    local text = '[Showcase] the missile hit at (%.1f, %.1f, %.1f); the camera shakes'
    say(string.format(text, at.x, at.y, at.z))
  else
    missile.sceneObject:SetActive(false)
    say('[Showcase] the missile flew on and is gone')
    if onOver then onOver() end
  end
end

-- A missile rises from where the monster fell and comes down on the hero.
function Showcase.Launch()
  missile = ResourceManager.Instance:LoadTemplate('World/Missile.template'):GetComponent(MissileBehavior)
  missile:SetPosition(Engine.Vector3(6, 0.5, 1))
  local target = hero.transform.position + Engine.Vector3(0, 1, 0)
  missile:InitTraceTargetCurveMove(target, 3, 20, 0.5, 0.35, 0.7, 0.05, 0, 0, 0.2)
  missile:SetMoveParams(1, 0, onHit)
  missile:StartMove()
  say('[Showcase] a missile is launched at the hero')
end

-- `over()` runs once the missile is gone.
function Showcase.Start(over)
  onOver = over
  local eye = Engine.SceneObject('MainCamera')
  eye.tag = 'MainCamera'
  camera = eye:AddComponent(Engine.Camera)
  follow = eye:AddComponent(CameraFollow)
  follow.offset = Engine.Vector3(0, 7, -9)
  local view = ResourceManager.Instance:LoadTemplate('World/Showcase.template')
  banner = view.transform:Find('Banner').sceneObject:GetComponent(Engine.Text)
  skip = view.transform:Find('btnSkip').sceneObject
  skip:GetComponent(Engine.Button).onClick:AddListener(skipCutscene)

  hero = Arena.Start(say, Showcase.Launch).transform
  -- The scene's atmosphere (fog, bloom) before the camera takes its post-processing, then a storm.
  ResourceManager.Instance:LoadTemplate('World/Weather/Atmosphere.template')
  GAME_SETTING.OnSceneCameraReady(camera)
  local storm = ResourceManager.Instance:LoadTemplate('World/Weather/Storm.template')
  storm:GetComponent(SfxBehavior):SetWeatherSfx()
  say('[Showcase] rain sets in over the arena')
  follow.role = hero
  CameraFollow.AddHandler(skipper)

  local intro = ResourceManager.Instance:LoadTemplate('World/Intro.template')
  Showcase.cutscene = intro:GetComponent(Cutscene)
  CutscenePlayable.onPlayAction = function(kind, text)
    say(string.format('[Showcase] cutscene clip %d: %s (Skip or Space)', kind, text))
  end
  Showcase.cutscene:AddListener(function()
    Showcase.cutscene = nil
    -- A restart ends the cutscene along with the world it played in: there is nothing left to fight.
    if UIBinding.IsDestroyed(banner) then return end
    skip:SetActive(false)
    say(string.format('[Showcase] the cutscene is over; time runs at %.2f', Engine.Time.timeScale))
    Arena.Fight()
  end)
  Showcase.cutscene:SetToMainCamremaParams(camera, false, 0)
  skip:SetActive(true)
  Showcase.cutscene:Play()
end

return Showcase
