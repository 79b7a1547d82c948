-- The sample game: the update from the content server, the login panel and the login to the sample server,
-- the arena's fight and missile, chat and the bag. A player plays it in a window. The tour plays it alone:
-- it logs in, looks in the bag, drops the connection and reconnects, changes the graphics quality and quits.
local Login = require 'Login.Login'
local LoginPanel = require 'Login.LoginPanel'
local LoginScreen = require 'Login.LoginScreen'
local Patch = require 'Patch.Patch'
local Chat = require 'Chat.Chat'
local Hud = require 'Hud.Hud'
local Bag = require 'Bag.Bag'
local Arena = require 'World.Arena'
local Sounds = require 'Sound.Sounds'
local Showcase = require 'World.Showcase'

local server = os.getenv('ORMO_SAMPLE_SERVER') or '127.0.0.1:47100'
local content = os.getenv('ORMO_SAMPLE_CONTENT') or 'http://127.0.0.1:47101'

local VERSION = 'Version/version.txt'
-- The tour runs when asked for (ORMO_SAMPLE_TOUR=1, as `./dev run --tour` sets it; 0 asks for the game)
-- and when there is no display to play on.
local function touring()
  local asked = os.getenv('ORMO_SAMPLE_TOUR')
  if asked and asked ~= '' then return asked ~= '0' end
  return (os.getenv('DISPLAY') or '') == '' and (os.getenv('WAYLAND_DISPLAY') or '') == ''
end
local TOUR = touring()
-- The graphics quality to start at, when asked for (ORMO_SAMPLE_QUALITY=perfect, high, medium or low), as a
-- player picks it with the HUD's button; otherwise the scene's own.
local LEVEL = GAME_SETTING.EFFECT_LEVEL
local START_QUALITY = {perfect = LEVEL.HIGHER, high = LEVEL.HIGH, medium = LEVEL.MEDIUM, low = LEVEL.LOW}
local QUIT_SECONDS = 1.5
local BAG_SECONDS = 1.5

local function finish()
  -- The tour tries the next graphics quality, as a player does with the HUD's button.
  Hud.NextQuality()
  print('[Main] the tour is over; the sample quits')
  Login.Leave()
  TimerManager.AddTimer(QUIT_SECONDS, 0, 1, function()
    print(string.format('[Main] quitting at frame %d', Engine.Time.frameCount))
    Engine.Application.Quit(0)
  end)
end

print('[Main] the scripts started; the server is ' .. server)
print(TOUR and '[Main] the tour plays by itself' or '[Main] a game for a player: press Log in')
local panel = LoginPanel.Open()
Sounds.Start()
-- The connection drops once the world is quiet and the player has looked in the bag, whichever comes last:
-- a fight that ends early (the hero finds no way to the monster) waits for the login.
local quiet, looked = false, false
local function dropWhenBothDone()
  if not (TOUR and quiet and looked) then return end
  print('[Main] the world is quiet; now the connection drops')
  Login.LoseConnection()
end
Showcase.Start(function()
  quiet = true
  dropWhenBothDone()
end)
local quality = START_QUALITY[(os.getenv('ORMO_SAMPLE_QUALITY') or ''):lower()]
if quality then GAME_SETTING.OnGraphicSettingChange(quality, Engine.Camera.main, nil, true, false) end
Bag.Open()
Hud.Open(Arena.Hero(), Arena.Strike, Bag.Toggle)
Arena.onDamage = Hud.Damage
Hud.Plate('Hero', Arena.Hero())
Hud.Plate('Monster', Arena.Monster())
Chat.Start(Hud.Chat)
local screen = LoginScreen.Open(function(account)
  Login.Start(server, account, function(state, text)
    panel:Show(state, text)
    if state ~= 'connecting' then Sounds.Click() end
  end, function(player, again)
    if again then
      print(string.format('[Main] %s is back in the game after the reconnection', player.name or '?'))
      if TOUR then TimerManager.AddTimer(QUIT_SECONDS, 0, 1, finish) end
      return
    end
    Sounds.Report()
    print(string.format('[Main] %s is in the game (frame %d); the panel says: %s', player.name or '?',
      Engine.Time.frameCount, panel:Text()))
    if not TOUR then return end
    -- A look in the bag, as a new player takes one: the weapons, then the potions.
    Bag.Toggle()
    TimerManager.AddTimer(BAG_SECONDS, 0, 1, function() Bag.ShowTab(2) end)
    TimerManager.AddTimer(2 * BAG_SECONDS, 0, 1, function()
      Bag.Toggle()
      looked = true
      dropWhenBothDone()
    end)
  end)
end)
local version = ResourceManager.Instance:LoadAsset(VERSION).text:gsub('%s+$', '')
print('[Main] ' .. version)
screen:ShowVersion(version)
Patch.Run(content, function(text, share) screen:ShowProgress(text, share) end,
  function() screen:Ready(TOUR) end)

HttpManager.Instance:Get(content .. '/notice.txt', function(text, failure)
  if text then
    print('[Main] notice over HTTP: ' .. text:gsub('%s+$', ''))
  else
    print('[Main] no notice: ' .. tostring(failure))
  end
end)
