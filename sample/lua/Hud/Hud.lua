-- The HUD: a joystick that steers the hero, a skill button with its cool-down, and the chat line, whose
-- emoji come from the emoji sheet and whose links answer a tap.
local Hud = {}

local COOL_DOWN_MS = 2000

local cd, chat
local readyAt = 0

local function find(hud, path, class)
  return hud.transform:Find(path).gameObject:GetComponent(class)
end

-- `hero` is the entity the joystick steers; `strike()` is the skill the button casts.
function Hud.Open(hero, strike)
  local hud = ResourceManager.Instance:LoadTemplate('UI/Hud/Hud.template')
  find(hud, 'Joystick', ScrollCircle):AddListener(function(heading)
    hero:OnJoystickMove(heading)
  end, function()
    hero:OnJoystickRelease()
  end)
  cd = find(hud, 'btnSkill/imgCd', RefreshCD)
  find(hud, 'btnSkill', Engine.Button).onClick:AddListener(function()
    local now = Engine.Time.realtimeSinceStartup * 1000
    if now < readyAt then
      print('[Hud] the skill is cooling down')
      return
    end
    readyAt = now + COOL_DOWN_MS
    cd:Play(COOL_DOWN_MS, COOL_DOWN_MS)
    strike()
  end)
  chat = find(hud, 'txtChat', EmojiText)
  chat.onHrefClick:AddListener(function(name)
    print('[Chat] the link "' .. name .. '" was tapped')
  end)
end

function Hud.Chat(from, text)
  if chat then chat.text = from .. ': ' .. text end
end

return Hud
