-- The login screen: a name to play as and a button that logs in with it. Left alone for a few seconds,
-- as when the sample runs without a player, it logs in by itself with the name it shows.
local LoginScreen = {}

local WAIT_SECONDS = 3

-- `login(account)` runs once, when the player presses "Log in" or the wait is over.
function LoginScreen.Open(login)
  local root = ResourceManager.Instance:LoadTemplate('UI/Login/LoginScreen.template')
  local account = root.transform:Find('Card/Account').gameObject:GetComponent(Engine.InputField)
  local done = false
  local function go(how)
    if done then return end
    done = true
    local name = account.text ~= '' and account.text or 'Adventurer'
    print(string.format('[Login] %s as %s', how, name))
    root:SetActive(false)
    login(name)
  end
  root.transform:Find('Card/btnLogin').gameObject:GetComponent(Engine.Button).onClick:AddListener(function()
    go('the player pressed Log in')
  end)
  TimerManager.AddTimer(WAIT_SECONDS, 0, 1, function() go('nobody pressed Log in; logging in') end)
end

return LoginScreen
