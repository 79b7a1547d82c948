-- The login panel: a lamp and a line of text that follow the login (UI/Login/LoginPanel.template). It shows
-- from the login's first step on, once the login screen has gone.
local LoginPanel = {}
LoginPanel.__index = LoginPanel

local TEMPLATE = 'UI/Login/LoginPanel.template'

-- The lamp's colour for each state of the login.
local LAMP = {
  connecting = Engine.Color(1, 0.78, 0.2, 1),
  online = Engine.Color(0.3, 0.9, 0.45, 1),
  offline = Engine.Color(0.9, 0.3, 0.3, 1),
}

local function component(root, path, class)
  return root.transform:Find(path).sceneObject:GetComponent(class)
end

function LoginPanel.Open()
  local root = ResourceManager.Instance:LoadTemplate(TEMPLATE)
  local panel = setmetatable({root = root}, LoginPanel)
  panel.lamp = component(root, 'Panel/Lamp', Engine.Image)
  panel.status = component(root, 'Panel/Status', Engine.Text)
  panel.status.alignment = Engine.Text.TextAnchor.MiddleLeft
  root:SetActive(false)
  return panel
end

-- state: 'connecting', 'online' or 'offline'.
function LoginPanel:Show(state, text)
  self.root:SetActive(true)
  self.lamp.color = LAMP[state]
  self.status.text = text
end

function LoginPanel:Text()
  return self.status.text
end

return LoginPanel
