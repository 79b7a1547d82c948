-- The bag: two tabs, weapons and potions, each a long list whose cells are made once for each item as
-- it first scrolls into view, showing the item's icon and how many the hero carries. Item icons come from
-- the shared icon atlas, which copies each icon once and keeps it while some cell shows it.
local Bag = {}

local CELL = 'UI/Bag/Cell.template'
local ICONS = {
  WeaponList = {'sword', 'shield', 'bow', 'ring', 'gem'},
  PotionList = {'red_potion', 'blue_potion', 'green_potion', 'scroll'},
}
local COUNTS = {WeaponList = 120, PotionList = 80}

local root, tabs
local lists, filled = {}, {}
local NAMES = {'WeaponList', 'PotionList'}

local function icon(list, index)
  local names = ICONS[list]
  return 'UI/Texture/Icon/Item/' .. names[index % #names + 1] .. '.png'
end

-- A list is filled the first time it shows, once the bag's layout has given it its size.
local function fill(tab)
  if filled[tab] then return end
  filled[tab] = true
  local name = NAMES[tab]
  local list = lists[tab]
  list:SetTemplateSource(ResourceManager.Instance:LoadTemplate(CELL))
  list:AddGoCreater(function(cell, index)
    PublicFunction.SetSprite(cell.transform:Find('Icon').sceneObject, icon(name, index))
    cell.transform:Find('Count').sceneObject:GetComponent(Engine.Text).text = tostring(index % 9 + 1)
  end)
  list:SetTotalCount(COUNTS[name])
  list:RefillCells(0)
end

local function show(tab)
  for i, list in ipairs(lists) do list.sceneObject:SetActive(i == tab) end
  if root.activeFlag then fill(tab) end
end

function Bag.Open()
  root = ResourceManager.Instance:LoadTemplate('UI/Bag/Bag.template')
  for i, name in ipairs(NAMES) do
    lists[i] = root.transform:Find('Panel/' .. name).sceneObject:GetComponent(LongVerticalScrollRect)
  end
  tabs = root.transform:Find('Panel/Tabs').sceneObject:GetComponent(UITabbar)
  tabs:AddListener(function(tab)
    show(tab)
    print(string.format('[Bag] the %s tab is open (frame %d)', tab == 1 and 'weapons' or 'potions',
      Engine.Time.frameCount))
  end)
  tabs:ShowTab(1, false)
  root:SetActive(false)
end

-- Opens the bag when it is shut and shuts it when it is open.
function Bag.Toggle()
  root:SetActive(not root.activeFlag)
  if root.activeFlag then fill(tabs:GetCurIndex()) end
  print('[Bag] the bag is ' .. (root.activeFlag and 'open' or 'shut'))
end

function Bag.ShowTab(tab)
  tabs:ShowTab(tab, false)
end

return Bag
