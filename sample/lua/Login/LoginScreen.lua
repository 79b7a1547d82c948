-- The login screen: a name to play as and a button that logs in with it, the line and bar that follow the
-- update check, and the version of the content. The button waits until the check is over; on the tour,
-- which has no player, the screen then logs in by itself after a few seconds with the name it shows.
local LoginScreen = {}
LoginScreen.__index = LoginScreen

local WAIT_SECONDS = 3

local function find(root, path, class)
  return root.transform:Find(path).sceneObject:GetComponent(class)
end

-- `login(account)` runs once, when the player presses "Log in" or the wait is over.
function LoginScreen.Open(login)
  local root = ResourceManager.Instance:LoadTemplate('UI/Login/LoginScreen.template')
  local screen = setmetatable({
    root = root,
    account = find(root, 'Card/Account', Engine.InputField),
    button = find(root, 'Card/btnLogin', Engine.Button),
    status = find(root, 'Card/Patch/Status', Engine.Text),
    bar = find(root, 'Card/Patch/Bar', Engine.Image),
    version = find(root, 'Version', Engine.Text),
  }, LoginScreen)
  local done = false
  screen.go = function(how)
    if done then return end
    done = true
    local name = screen.account.text ~= '' and screen.account.text or 'Adventurer'
    print(string.format('[Login] %s as %s', how, name))
    root:SetActive(false)
    login(name)
  end
  screen.button.onClick:AddListener(function() screen.go('the player pressed Log in') end)
  return screen
end

-- The update check's progress: a line of text and a share from 0 to 1.
function LoginScreen:ShowProgress(text, share)
  self.status.text = text
  self.bar.fillAmount = share
end

function LoginScreen:ShowVersion(text)
  self.version.text = text
end

-- The check is over: the button answers; with `alone`, nobody will press it, and a wait begins instead.
function LoginScreen:Ready(alone)
  self.button.interactable = true
  if not alone then return end
  TimerManager.AddTimer(WAIT_SECONDS, 0, 1, function() self.go('nobody pressed Log in; logging in') end)
end

return LoginScreen
