-- The arena: a hero and a monster on a level with a wall between them. The hero walks round the wall to
-- the monster and strikes it with a skill; the monster flashes, is knocked back, falls and dissolves.
local Arena = {}

local HERO, MONSTER = 1, 2
local SLASH = 101          -- the skill's id, as a skill table would give it
local SIMPLE_SKILL = 1     -- a cast that plays its clip where it stands
local DEAD_NORMAL = 1      -- a fall where it stands, with the "die" clip
local REACH = 1.8          -- how close the hero walks before striking

local say = print
local hero, monster, outline
local HIT_DAMAGE = {128, 256}  -- what each strike takes off the monster
local monsterHealth = 2
local onCleared
local walking = false      -- the hero is on its way; whichever end of the walk comes first answers it
local noWay = false        -- a walk found no way: the level has no usable navigation mesh

local function entity(template, uid, x, z)
  local object = ResourceManager.Instance:LoadTemplate(template)
  local behaviour = object:AddComponent(EntityBehavior)
  behaviour.Uid = uid
  behaviour:InitAllComponent()
  behaviour:AddAnimatorCallbackComponent()
  behaviour:SetPosition(Engine.Vector3(x, 0, z), true)
  return behaviour
end

-- The angle, in degrees about the vertical, at which `from` faces `to`.
local function facing(from, to)
  local a, b = from:GetPosition(), to:GetPosition()
  return math.deg(math.atan(b.x - a.x, b.z - a.z))
end

local function strike()
  hero:SetAngle(facing(hero, monster))
  local result = hero:StateSkilling(SLASH, SIMPLE_SKILL, 'slash')
  say(string.format('[Arena] the hero strikes (%s)', result == 1 and 'the skill plays' or 'refused'))
end

local function approach()
  local there = monster:GetPosition()
  local here = hero:GetPosition()
  local dx, dz = here.x - there.x, here.z - there.z
  local length = math.max(math.sqrt(dx * dx + dz * dz), 0.001)
  local goal = Engine.Vector3(there.x + dx / length * REACH, 0, there.z + dz / length * REACH)
  -- A navigation that cannot start (no mesh, no path) ends at once: its stop callback and its result both
  -- say so, and the hero answers once, where it stands.
  walking = true
  if hero:StateNavigation(goal) == 1 then
    say(string.format('[Arena] the hero walks round the wall to (%.1f, %.1f)', goal.x, goal.z))
    return
  end
  say('[Arena] the hero finds no way round the wall')
  noWay = true
  if walking then
    walking = false
    strike()
  end
end

local function knockBack()
  local angle = facing(monster, hero)
  local away = math.rad(angle + 180)
  local at = monster:GetPosition()
  monster:HurtHighlight(0.45, 0.1, 1, Engine.Color(1, 0.95, 0.8, 1), nil)
  monster:StateHitBack(at.x + math.sin(away) * 1.5, at.z + math.cos(away) * 1.5, 6, angle)
  say('[Arena] the monster flashes and is knocked back')
end

local function fall()
  if outline and not UIBinding.IsDestroyed(outline) then outline:RemoveObject(monster.sceneObject) end
  monster:StateDead(DEAD_NORMAL, facing(monster, hero), 0, 0, 0, 0)
  monster:Dissolve(1.5, 0.08, Engine.Color(1, 0.45, 0.1, 1), 2.5, nil)
  say('[Arena] the monster falls and dissolves')
end

local function distance(a, b)
  local p, q = a:GetPosition(), b:GetPosition()
  return math.sqrt((p.x - q.x) ^ 2 + (p.z - q.z) ^ 2)
end

local function onKey(uid, skill, event)
  if uid ~= HERO or skill ~= SLASH then return end
  if event == 'hit' and (monsterHealth <= 0 or distance(hero, monster) > REACH + 0.5) then
    say('[Arena] the strike cuts the air')
  elseif event == 'hit' then
    if Arena.onDamage then
      Arena.onDamage(monster:GetPosition() + Engine.Vector3(0, 2.2, 0), HIT_DAMAGE[3 - monsterHealth])
    end
    monsterHealth = monsterHealth - 1
    if monsterHealth > 0 then knockBack() else fall() end
  elseif event == 'end' and monsterHealth > 0 and noWay then
    say('[Arena] the hero cannot reach the monster and leaves the fight')
    if onCleared then onCleared() end
  elseif event == 'end' and monsterHealth > 0 then
    TimerManager.AddTimer(0.6, 0, 1, approach)
  end
end

function Arena.Start(log, cleared)
  say = log or print
  onCleared = cleared
  local resources = ResourceManager.Instance
  resources:LoadTemplate('World/Arena.template')
  EntityBehavior.SetDefaultHurtHighlightMaterial(resources:LoadMaterial('World/Arena/hurt.mat'))
  EntityBehavior.SetDefaultDissolveMaterial(resources:LoadMaterial('World/Arena/dissolve.mat'))
  EntityBehavior.onSkillKeyEventCallback = onKey
  EntityBehavior.onStopNavigationCallback = function(uid)
    if uid ~= HERO or not walking then return end
    walking = false
    strike()
  end
  EntityBehavior.SetDissolveCompletedCallback(function(uid)
    if uid ~= MONSTER then return end
    monster.sceneObject:SetActive(false)
    say('[Arena] the monster is gone')
    if onCleared then onCleared() end
  end)

  hero = entity('World/Hero.template', HERO, -6, -1)
  hero.IsHero = true
  hero:AddNavmeshAgentComponent()
  monster = entity('World/Monster.template', MONSTER, 5, 1)
  monster.IsMonster = true
  monster:InitEntityMaterialComp()
  monster:SetAngle(facing(monster, hero))
  return hero
end

-- `Arena.onDamage(point, amount)`, when set, hears each blow that lands.
Arena.onDamage = nil

-- The hero puts on its armour: a body of its own, skinned to a skeleton of the same bone names, which the
-- hero's own skeleton then moves. The template is only the armour's carrier and goes once it is worn.
local function armUp()
  local armour = ResourceManager.Instance:LoadTemplate('World/Armour.template')
  local worn = hero:ChangeBody(armour)
  Engine.Object.Destroy(armour)
  say(string.format('[Arena] the hero %s its armour', worn and 'puts on' or 'cannot put on'))
end

-- Sets the hero off towards the monster, which stands outlined as the hero's target until it falls.
function Arena.Fight()
  local camera = Engine.Camera.main
  outline = camera and camera.sceneObject:GetComponent(QvOutline)
  if outline then
    outline.enabled = true
    outline:AddObject(monster.sceneObject)
  end
  armUp()
  approach()
end

-- The hero's skill, cast where the hero stands, towards the monster while it lives.
function Arena.Strike()
  if hero:IsStateSkilling() then return end
  if monster.sceneObject.activeFlag then hero:SetAngle(facing(hero, monster)) end
  hero:StateSkilling(SLASH, SIMPLE_SKILL, 'slash')
  say('[Arena] the hero strikes at the player\'s word')
end

function Arena.Hero()
  return hero
end

function Arena.Monster()
  return monster
end

return Arena
