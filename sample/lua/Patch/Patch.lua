-- The update before the login. The content server's resource list is staged and checked against what this
-- device holds; what differs is downloaded into the staged tree, then the new script archive; the stage is
-- committed and the client restarts into the new version. A device that holds everything the list names
-- has nothing to fetch. A server that is down or answers garbage leaves the installed version playing.
local Patch = {}

local CHECK_THREADS = 2
local DOWNLOAD_THREADS = 2
-- The sample's list puts every file in pack 0.
local PACK = 0

-- `show(text, share)` follows each step, `share` from 0 to 1. `done()` runs when the installed version
-- plays on; after a committed update the client restarts instead, and `done` never runs.
function Patch.Run(server, show, done)
  local downloads = DownloadManager.Instance
  local source = server .. '/patch'
  local stagedList = PathUtil.GetTempABUpdatePath() .. 'resource.json'

  -- Without a staged list the update list is the installed one again. Files staged before a failure stay,
  -- and a later update takes them as they are.
  local function playOn(text)
    FileUtil.DeleteFile(stagedList)
    show(text, 1)
    done()
  end

  -- A warning in the log, which a log upload carries, and on the console.
  local function warn(text)
    Logger.LogWarn('[Patch] ' .. text)
    print('[Patch] warning: ' .. text)
  end

  local function giveUp(reason)
    warn(reason .. '; the installed version plays')
    playOn('Playing the installed version')
  end

  local function restart()
    print('[Patch] the update is in place; the client restarts into it')
    show('Update installed; restarting', 1)
    OrmoApp.Instance:ReStartScript(true)
  end

  -- The changed bundles and the manifest first, the scripts last: the stage is committed only when whole.
  local function fetch(files)
    local total, fetched, failed = files + 1, 0, false
    local function count()
      fetched = fetched + 1
      show(string.format('Downloading the update: %d of %d files', fetched, total), fetched / total)
    end
    local function fetchScripts()
      local url = source .. '/lua/' .. PathUtil.GetLuaJitName()
      downloads:DownloadFile(PathUtil.GetLuaTempUpdatePath(), url, '', false, function(_, ok)
        if not ok then return giveUp('the new scripts did not arrive') end
        count()
        downloads:StartMoveTempUpdateFileLua(function(committed)
          if not committed then return giveUp('the update could not be put in place') end
          restart()
        end)
      end)
    end
    downloads:RegistCompleteCallback(function(path, ok)
      if not ok then
        failed = true
        warn('the download of ' .. path .. ' failed')
      end
      count()
      if fetched < files then return end
      -- Bundles fetched later, on demand, answer their own callers.
      downloads:RegistCompleteCallback(nil)
      if failed then return giveUp('the update is incomplete') end
      fetchScripts()
    end)
    downloads:DownloadByPack(PACK, PACK, true)
  end

  local function check()
    downloads:LoadBaseConfigLua(nil)
    downloads:LoadConfigLua(function()
      -- Besides the list's own download, a list names at least the manifest: one that names nothing did
      -- not read.
      if downloads:GetTotal() <= 1 then return giveUp('the content server\'s list does not read') end
      downloads:StartCheckFileLua(CHECK_THREADS, function()
        local files = downloads:GetLeftByPack(PACK, PACK)
        if files == 0 then
          print('[Patch] nothing to fetch: this is the newest version')
          return playOn('Up to date')
        end
        print(string.format('[Patch] a newer version: %d files to fetch', files))
        fetch(files)
      end, false, false)
    end)
  end

  print('[Patch] asking ' .. source .. ' for a newer version')
  show('Checking for updates', 0)
  downloads:SetResUrl(source)
  downloads:StartDownloadLua(DOWNLOAD_THREADS)
  downloads:DownloadFile(stagedList, source .. '/resource.json', '', false, function(_, ok)
    if not ok then return giveUp('the content server did not answer with its list') end
    check()
  end)
end

return Patch
