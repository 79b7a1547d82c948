-- The HUD: a joystick that steers the hero, a skill button with its cool-down, damage numbers that float
-- up from where a blow lands, the chat line, whose emoji come from the emoji sheet and whose links answer
-- a tap, and a graphics quality button.
local Hud = {}

local COOL_DOWN_MS = 2000

local DAMAGE_EFFECT = 4  -- an effect type whose numbers fade smoothly, on every frame

local LEVEL = GAME_SETTING.EFFECT_LEVEL
-- Each press of the quality button takes the next of these, from the last back to the first.
local QUALITIES = {
  {LEVEL.HIGHER, 'Perfect'}, {LEVEL.HIGH, 'High'}, {LEVEL.MEDIUM, 'Medium'}, {LEVEL.LOW, 'Low'},
}

local hud, cd, chat, qualityLabel
local readyAt = 0
local uiCamera, damageRoot, damageCurves, numberTemplate
local idleNumbers = {}

local function find(root, path, class)
  return root.transform:Find(path).sceneObject:GetComponent(class)
end

local function qualityIndex(level)
  for i, quality in ipairs(QUALITIES) do
    if quality[1] == level then return i end
  end
  return 1
end

local function showQuality()
  qualityLabel.text = 'Quality: ' .. QUALITIES[qualityIndex(GAME_SETTING.eEffectLevel)][2]
end

-- `hero` is the entity the joystick steers; `strike()` is the skill the button casts; `bag()` opens and
-- shuts the bag.
function Hud.Open(hero, strike, bag)
  hud = ResourceManager.Instance:LoadTemplate('UI/Hud/Hud.template')
  -- A restart takes the world down before the HUD, and a held joystick lets go then.
  find(hud, 'Joystick', ScrollCircle):AddListener(function(heading)
    if not UIBinding.IsDestroyed(hero) then hero:OnJoystickMove(heading) end
  end, function()
    if not UIBinding.IsDestroyed(hero) then hero:OnJoystickRelease() end
  end)
  cd = find(hud, 'btnSkill/imgCd', RefreshCD)
  find(hud, 'btnSkill', Engine.Button).onClick:AddListener(function()
    local now = Engine.Time.realTimeSinceLaunch * 1000
    if now < readyAt then
      print('[Hud] the skill is cooling down')
      return
    end
    readyAt = now + COOL_DOWN_MS
    cd:Play(COOL_DOWN_MS, COOL_DOWN_MS)
    strike()
  end)
  -- A camera over the screen's pixels, which overlay canvases use as their world: damage numbers find
  -- their place on it. It draws nothing itself.
  uiCamera = Engine.SceneObject('UI Camera'):AddComponent(Engine.Camera)
  uiCamera.orthographic = true
  uiCamera.orthographicSize = Engine.Screen.height / 2
  uiCamera.cullingMask = 0
  uiCamera.clearFlags = Engine.Camera.CameraClearFlags.Nothing
  uiCamera.transform.position = Engine.Vector3(Engine.Screen.width / 2, Engine.Screen.height / 2, -100)
  damageRoot = hud.transform:Find('Damage')
  damageCurves = damageRoot.sceneObject:GetComponent(AnimationTextCurveList)
  numberTemplate = damageRoot:Find('Number').sceneObject
  find(hud, 'btnBag', Engine.Button).onClick:AddListener(bag)
  qualityLabel = find(hud, 'btnQuality/Label', Engine.Text)
  find(hud, 'btnQuality', Engine.Button).onClick:AddListener(Hud.NextQuality)
  showQuality()
  chat = find(hud, 'txtChat', EmojiText)
  chat.onHrefClick:AddListener(function(name)
    print('[Chat] the link "' .. name .. '" was tapped')
  end)
end

-- What the quality button does: the next graphics quality, for the world's camera.
function Hud.NextQuality()
  local before = GAME_SETTING.eEffectLevel
  local next = QUALITIES[qualityIndex(before) % #QUALITIES + 1][1]
  GAME_SETTING.OnGraphicSettingChange(next, Engine.Camera.main, nil, false, false)
  showQuality()
  print(string.format('[Hud] graphics quality changed from level %d to %d', before,
    GAME_SETTING.eEffectLevel))
end

-- A number that floats up from `point` in the world.
function Hud.Damage(point, amount)
  local number = table.remove(idleNumbers)
  if not number then
    local object = Engine.Object.Instantiate(numberTemplate, damageRoot, false)
    object:SetActive(true)
    number = {text = object:GetComponent(Engine.Text), float = object:AddComponent(AnimationText)}
    number.float.m_UICamera = uiCamera
    number.float.m_CurveList = damageCurves
  end
  number.text.text = tostring(amount)
  number.float:Play(point, amount, DAMAGE_EFFECT, function()
    idleNumbers[#idleNumbers + 1] = number
  end)
end

-- A name plate that floats over `entity` while it is in view.
function Hud.Plate(name, entity)
  local plate = hud.transform:Find('Plates/' .. name).sceneObject:GetComponent(FollowTarget)
  plate.m_mainCamera = Engine.Camera.main
  plate.m_uiCamera = uiCamera
  plate.m_target = entity.transform
  plate:SetEntityBehavior(entity)
  plate:BeginFllow()
end

function Hud.Chat(from, text)
  if chat then chat.text = from .. ': ' .. text end
end

return Hud
