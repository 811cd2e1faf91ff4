/*
 * Keeps ready copies of template objects and lends them out, growing, reusing or trimming a pool
 * by its flags. One index selects a pool's settings in m_poolProperties and its live state in
 * m_poolContent. CreateInstances builds the copies, Spawn lends one through HandOut, and Despawn
 * returns it through TakeBack, at once or from a routine. m_objectLookup leads from an object back
 * to its pool and slot, so code that moves or drops copies must update it. The template registry
 * is static and shared by all pool components.
 */
#include "gameplay/CrvPrefabPool.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <fmt/format.h>

#include "base/Log.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Mahjong {

using Platform::GameObject;

namespace {

std::map<std::string, Prefab>& Resources() {
  static std::map<std::string, Prefab> resources;
  return resources;
}

// The size test must come first: this form of std::equal reads as many characters of b as a has.
// std::tolower is undefined for most negative values, hence the casts.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

CrvPrefabPool::CrvPrefabPool(std::vector<PoolProperties> pools, InitialisationPoint point)
    : m_poolProperties(std::move(pools)), m_initialisationPoint(point) {}

// A later call for the same path replaces the template, but a pool already filled holds its own
// copy and uses that until ResetPool.
void CrvPrefabPool::RegisterResource(const std::string& path, Prefab prefab) { Resources()[path] = std::move(prefab); }
void CrvPrefabPool::ForgetResources() { Resources().clear(); }

void CrvPrefabPool::Start() {
  int noMaximum = 0, noSource = 0;
  for (const auto& p : m_poolProperties) {
    if (p.m_maximumSize == 0 && !(p.m_behaviour & PoolProperties::ExpandIfFull)) ++noMaximum;
    if (!p.m_prefab && p.m_resourceName.empty()) ++noSource;
  }
  if (noMaximum > 0)
    ErrorLog(fmt::format("PrefabPool: {} pools with a maximum size of 0 that may not grow, on '{}'", noMaximum,
                         gameObject().Name()));
  if (noSource > 0)
    ErrorLog(fmt::format("PrefabPool: {} pools with no assigned source, on '{}'", noSource, gameObject().Name()));
  started = true;
  EnsureContents();
  if (m_initialisationPoint == InitialisationPoint::SceneLoaded) InitialisePool();
  // Left at 0, the first delta in Update would be the whole running time, cut to MaximumDelta.
  m_timeLastFrame = engine().time().realtime;
}

void CrvPrefabPool::Update() {
  const double now = engine().time().realtime;
  // A long stall must not run out the delays in one step: after 5 s without a frame this gives 1
  // s.
  m_independentDelta = std::clamp(static_cast<float>(now - m_timeLastFrame), 0.0f, MaximumDelta);
  m_timeLastFrame = now;
}

// Lets calls such as Spawn and AddPool work before Start. It may reallocate m_poolContent, so take
// references into it afterwards.
void CrvPrefabPool::EnsureContents() {
  while (m_poolContent.size() < m_poolProperties.size()) {
    PoolContent content;
    content.m_identifier.Index = static_cast<int>(m_poolContent.size());
    m_poolContent.push_back(std::move(content));
  }
}

bool CrvPrefabPool::Valid(PoolIdentifier pool) const {
  return pool.Index >= 0 && pool.Index < static_cast<int>(m_poolProperties.size()) &&
         pool.Index < static_cast<int>(m_poolContent.size()) && !m_poolContent[pool.Index].deleted;
}

std::optional<PoolIdentifier> CrvPrefabPool::GetPool(const std::string& name) const {
  for (size_t i = 0; i < m_poolProperties.size(); ++i) {
    if (i < m_poolContent.size() && m_poolContent[i].deleted) continue;
    if (EqualsIgnoreCase(m_poolProperties[i].m_poolName, name)) return PoolIdentifier{static_cast<int>(i)};
  }
  return std::nullopt;
}

// Builds the copies at once, whatever m_initialisationPoint says.
PoolIdentifier CrvPrefabPool::AddPool(PoolProperties properties) {
  m_poolProperties.push_back(std::move(properties));
  EnsureContents();
  const int index = static_cast<int>(m_poolProperties.size()) - 1;
  CreateInstances(index);
  return {index};
}

void CrvPrefabPool::InitialisePool() {
  EnsureContents();
  for (size_t i = 0; i < m_poolContent.size(); ++i)
    if (!m_poolContent[i].deleted) CreateInstances(static_cast<int>(i));
}

void CrvPrefabPool::InitialisePool(PoolIdentifier pool) {
  EnsureContents();
  if (Valid(pool)) CreateInstances(pool.Index);
}

// More than a query: with OnFirstUse it builds missing copies itself. It stops at the first pool
// that stays uninitialised, so later ones may be left unbuilt.
bool CrvPrefabPool::AreAllPrefabPoolsPrepared() {
  EnsureContents();
  for (size_t i = 0; i < m_poolContent.size(); ++i) {
    if (m_poolContent[i].deleted) continue;
    if (m_initialisationPoint == InitialisationPoint::OnFirstUse) CreateInstances(static_cast<int>(i));
    if (!(m_poolContent[i].m_poolState & Initialised)) return false;
  }
  return true;
}

// Finds the template, then fills the pool to m_initialSize. Without a template it returns before
// Initialised is set, so a later call can try again, for example once the resource is registered.
void CrvPrefabPool::CreateInstances(int poolIndex) {
  auto& content = m_poolContent[poolIndex];
  if (content.m_poolState & Initialised) return;
  const auto& props = m_poolProperties[poolIndex];
  Prefab prefab;
  switch (props.m_poolSource) {
    case PoolProperties::Source::Resource:
      if (!props.m_resourceName.empty()) {
        auto found = Resources().find(props.m_resourceName);
        if (found != Resources().end()) content.loaded = found->second;
      }
      // A registered resource wins; m_prefab is the fallback for an empty or unknown path.
      prefab = content.loaded ? content.loaded : props.m_prefab;
      break;
    case PoolProperties::Source::AssetBundle:
      if (!props.m_resourceName.empty()) return;  // bundles are not loaded: the pool stays uninitialised
      prefab = props.m_prefab;
      break;
    case PoolProperties::Source::Prefab: prefab = props.m_prefab; break;
  }
  if (!prefab) return;
  if (!content.loaded) content.loaded = prefab;
  content.m_instances.reserve(props.m_initialSize);
  content.m_birthTime.reserve(props.m_initialSize);
  content.m_instanceState.reserve(props.m_initialSize);
  for (int i = 0; i < props.m_initialSize; ++i) AddInstance(poolIndex);
  if (props.m_behaviour & PoolProperties::ActiveForOneFrame) {
    for (auto* o : content.m_instances) o->SetActive(true);
    if (!props.m_keepObjectsEnabled && gameObject().ActiveInHierarchy())
      StartRoutine(HideAfterOneFrame(content.m_instances));
  }
  // Set even for an m_initialSize of 0: Spawn may then make the first copy itself.
  content.m_poolState |= Initialised;
}

// The three vectors run in parallel and must grow together. The new copy is not marked Spawned, so
// a caller that lends it must go through HandOut.
int CrvPrefabPool::AddInstance(int poolIndex) {
  auto& content = m_poolContent[poolIndex];
  const auto& props = m_poolProperties[poolIndex];
  GameObject& copy = content.loaded(transform());
  copy.SetActive(props.m_keepObjectsEnabled);
  copy.SetName(fmt::format("{0} (via '{1}')", props.m_poolName, gameObject().Name()));
  content.m_instances.push_back(&copy);
  content.m_birthTime.push_back(0);
  content.m_instanceState.push_back(0);
  const int slot = static_cast<int>(content.m_instances.size()) - 1;
  // Slot in the low 16 bits, pool index above: slot 5 of pool 2 gives 5 | 131072 = 131077. Read
  // back, >> 16 gives 2 and & 0xFFFF gives 5. A slot must therefore stay below 65536.
  m_objectLookup[&copy] = slot | (poolIndex << 16);
  return slot;
}

// Tries a free copy, then a new one, then the one lent longest ago. With a maximum of 3 and 3
// copies out, ExpandIfFull makes a fourth; without it, CycleUsed lends the oldest again; with
// neither flag the result is null.
GameObject* CrvPrefabPool::Spawn(PoolIdentifier pool) {
  EnsureContents();
  if (!Valid(pool)) return nullptr;
  auto& content = m_poolContent[pool.Index];
  const auto& props = m_poolProperties[pool.Index];
  if (content.m_instances.empty()) {
    if (m_initialisationPoint == InitialisationPoint::OnFirstUse) CreateInstances(pool.Index);
    if (content.m_instances.empty() && !(content.m_poolState & Initialised)) return nullptr;
  }
  for (size_t i = 0; i < content.m_instances.size(); ++i) {
    if (!(content.m_instanceState[i] & Spawned)) {
      HandOut(pool.Index, static_cast<int>(i));
      return content.m_instances[i];
    }
  }
  const int count = static_cast<int>(content.m_instances.size());
  if (content.loaded && (count < props.m_maximumSize || (props.m_behaviour & PoolProperties::ExpandIfFull))) {
    if (count >= props.m_maximumSize)
      ErrorLog("PrefabPool::Spawn - Increasing a pool: " +
               (props.m_prefabName.empty() ? props.m_poolName : props.m_prefabName));
    const int slot = AddInstance(pool.Index);
    HandOut(pool.Index, slot);
    return content.m_instances[slot];
  }
  // The copy changes hands without TakeBack, so it is not hidden in between, and a holder of the
  // old pointer now shares it with the new user.
  if (props.m_behaviour & PoolProperties::CycleUsed) {
    int oldest = -1;
    for (int i = 0; i < count; ++i)
      if ((content.m_instanceState[i] & Spawned) &&
          (oldest < 0 || content.m_birthTime[i] < content.m_birthTime[oldest]))
        oldest = i;
    if (oldest >= 0) {
      HandOut(pool.Index, oldest);
      return content.m_instances[oldest];
    }
  }
  return nullptr;
}

// Clearing DelayedDespawning cancels a pending return: DelayedDespawn finds the flag missing when
// it next wakes and ends, so the new user keeps the copy.
void CrvPrefabPool::HandOut(int poolIndex, int slot) {
  auto& content = m_poolContent[poolIndex];
  content.m_instanceState[slot] = (content.m_instanceState[slot] | Spawned) & ~DelayedDespawning;
  // The counter gives each hand-out its own number, so the search for the oldest copy meets no
  // ties.
  content.m_birthTime[slot] = ++birthClock;
  content.m_instances[slot]->SetActive(true);
}

// Frees the slot, then hides and reparents the copy as the flags allow. It may end in CullNow,
// which erases slots, so do not rely on the slot number or the object afterwards.
void CrvPrefabPool::TakeBack(int poolIndex, int slot) {
  auto& content = m_poolContent[poolIndex];
  const auto& props = m_poolProperties[poolIndex];
  content.m_instanceState[slot] &= ~(Spawned | DelayedDespawning);
  GameObject* o = content.m_instances[slot];
  if (!props.m_keepObjectsEnabled) o->SetActive(false);
  if (!(props.m_behaviour & PoolProperties::ExternalOwnership) && o->transform().Parent() != &transform())
    o->transform().SetParent(&transform(), false);
  if ((props.m_behaviour & PoolProperties::AutomaticCulling) && !(content.m_poolState & Culling) &&
      CullRequired(poolIndex)) {
    if (props.m_cullDelay == 0)
      CullNow(poolIndex);
    else if (gameObject().ActiveInHierarchy()) {
      content.m_poolState |= Culling;
      StartRoutine(DelayedCull(poolIndex));
    }
  }
}

bool CrvPrefabPool::Despawn(GameObject& object, float delay) {
  auto found = m_objectLookup.find(&object);
  if (found == m_objectLookup.end()) return false;
  return Despawn(PoolIdentifier{found->second >> 16}, object, delay);
}

bool CrvPrefabPool::Despawn(PoolIdentifier pool, GameObject& object, float delay) {
  auto found = m_objectLookup.find(&object);
  if (found == m_objectLookup.end() || (found->second >> 16) != pool.Index || !Valid(pool)) return false;
  const int slot = found->second & 0xFFFF;
  // With an inactive owner the delay is dropped and the copy goes back at once.
  if (delay != 0 && gameObject().ActiveInHierarchy()) {
    // Spawned stays set during the wait, so Spawn does not take the copy for a free one.
    m_poolContent[pool.Index].m_instanceState[slot] |= DelayedDespawning;
    StartRoutine(DelayedDespawn(pool.Index, &object, delay));
  } else {
    TakeBack(pool.Index, slot);
  }
  return true;
}

float CrvPrefabPool::FrameDelta(int poolIndex) const {
  if (m_poolProperties[poolIndex].m_behaviour & PoolProperties::IgnoreTimeScale) return m_independentDelta;
  return engine().time().deltaTime;
}

// Looks the slot up anew after each wait, because CullNow may have moved the copy to a lower one.
// A missing entry means the pool has dropped the object, so the pointer serves as a mere key until
// then.
Platform::Routine CrvPrefabPool::DelayedDespawn(int poolIndex, GameObject* object, float delay) {
  float elapsed = 0;
  while (true) {
    co_await Platform::NextFrame{};
    auto found = m_objectLookup.find(object);
    if (found == m_objectLookup.end()) co_return;
    const int slot = found->second & 0xFFFF;
    if (!(m_poolContent[poolIndex].m_instanceState[slot] & DelayedDespawning)) co_return;  // handed out again
    elapsed += FrameDelta(poolIndex);
    if (elapsed >= delay) {
      TakeBack(poolIndex, slot);
      co_return;
    }
  }
}

Platform::Routine CrvPrefabPool::DelayedCull(int poolIndex) {
  float elapsed = 0;
  while (true) {
    co_await Platform::NextFrame{};
    // Fetched again after the wait, because AddPool may have moved the vector.
    auto& content = m_poolContent[poolIndex];
    if (!(content.m_poolState & Culling)) co_return;
    elapsed += FrameDelta(poolIndex);
    if (elapsed >= m_poolProperties[poolIndex].m_cullDelay) {
      if (CullRequired(poolIndex))
        CullNow(poolIndex);
      else
        content.m_poolState &= ~Culling;
      co_return;
    }
  }
}

// Takes its own list, as the pool may change before the next frame. The weak handles and the
// lookup test drop copies destroyed since, and copies handed out meanwhile stay visible.
Platform::Routine CrvPrefabPool::HideAfterOneFrame(std::vector<GameObject*> objects) {
  std::vector<Platform::Weak<GameObject>> handles(objects.begin(), objects.end());
  co_await Platform::NextFrame{};
  for (auto& h : handles)
    if (auto* o = h.Get(); o && m_objectLookup.count(o)) {
      const int key = m_objectLookup[o];
      if (!(m_poolContent[key >> 16].m_instanceState[key & 0xFFFF] & Spawned)) o->SetActive(false);
    }
}

// True when there are copies to trim and few enough in use to get down to m_cullSize. With a size
// of 4 and 7 copies, 3 in use gives true and 5 in use gives false.
bool CrvPrefabPool::CullRequired(int poolIndex) const {
  const auto& content = m_poolContent[poolIndex];
  const int cullSize = m_poolProperties[poolIndex].m_cullSize;
  const int count = static_cast<int>(content.m_instances.size());
  int spawned = 0;
  for (int s : content.m_instanceState) spawned += (s & Spawned) ? 1 : 0;
  return count > cullSize && spawned <= cullSize;
}

// Destroys free copies from the back, so an erase does not shift slots still to be visited. With 7
// copies, 3 in use and a size of 4, three of the four free ones go.
void CrvPrefabPool::CullNow(int poolIndex) {
  auto& content = m_poolContent[poolIndex];
  content.m_poolState &= ~Culling;
  int toRemove = static_cast<int>(content.m_instances.size()) - m_poolProperties[poolIndex].m_cullSize;
  for (int i = static_cast<int>(content.m_instances.size()) - 1; i >= 0 && toRemove > 0; --i) {
    if (content.m_instanceState[i] & Spawned) continue;
    m_objectLookup.erase(content.m_instances[i]);
    content.m_instances[i]->Destroy();
    content.m_instances.erase(content.m_instances.begin() + i);
    content.m_birthTime.erase(content.m_birthTime.begin() + i);
    content.m_instanceState.erase(content.m_instanceState.begin() + i);
    --toRemove;
  }
  Relookup(poolIndex);  // later copies moved down: keep the lookup in step
}

void CrvPrefabPool::Relookup(int poolIndex) {
  const auto& content = m_poolContent[poolIndex];
  for (size_t i = 0; i < content.m_instances.size(); ++i)
    m_objectLookup[content.m_instances[i]] = static_cast<int>(i) | (poolIndex << 16);
}

void CrvPrefabPool::CullPool() {
  for (size_t i = 0; i < m_poolContent.size(); ++i)
    if (!m_poolContent[i].deleted) CullPool({static_cast<int>(i)});
}

// Culls at once, without regard to m_cullDelay or the AutomaticCulling flag.
void CrvPrefabPool::CullPool(PoolIdentifier pool) {
  if (Valid(pool) && CullRequired(pool.Index)) CullNow(pool.Index);
}

void CrvPrefabPool::DespawnPool() {
  for (size_t i = 0; i < m_poolContent.size(); ++i)
    if (!m_poolContent[i].deleted) DespawnPool({static_cast<int>(i)});
}

void CrvPrefabPool::DespawnPool(PoolIdentifier pool) {
  if (!Valid(pool)) return;
  auto& content = m_poolContent[pool.Index];
  for (size_t i = 0; i < content.m_instances.size(); ++i)
    if (content.m_instanceState[i] & Spawned) TakeBack(pool.Index, static_cast<int>(i));
}

void CrvPrefabPool::ResetPool() {
  for (size_t i = 0; i < m_poolContent.size(); ++i)
    if (!m_poolContent[i].deleted) ResetPool({static_cast<int>(i)});
}

// Changes nothing while a copy is in use. Afterwards the pool is uninitialised: with OnFirstUse
// the next Spawn refills it, with the other points InitialisePool has to be called before Spawn
// can deliver.
void CrvPrefabPool::ResetPool(PoolIdentifier pool) {
  if (!Valid(pool)) return;
  auto& content = m_poolContent[pool.Index];
  for (int s : content.m_instanceState)
    if (s & Spawned) return;
  for (auto* o : content.m_instances) {
    m_objectLookup.erase(o);
    o->Destroy();
  }
  content.m_instances.clear();
  content.m_birthTime.clear();
  content.m_instanceState.clear();
  // Makes the next CreateInstances look the resource up again.
  if (m_poolProperties[pool.Index].m_poolSource != PoolProperties::Source::Prefab) content.loaded = nullptr;
  content.m_poolState &= ~Initialised;
}

void CrvPrefabPool::DeletePool(PoolIdentifier pool) {
  if (!Valid(pool)) return;
  DespawnPool(pool);
  auto& content = m_poolContent[pool.Index];
  for (auto* o : content.m_instances) {
    m_objectLookup.erase(o);
    o->Destroy();
  }
  // The fresh content also lacks the Culling flag, which ends a waiting DelayedCull. The
  // identifier and the deleted mark must be set after this assignment, as it would wipe them.
  content = PoolContent{};
  content.m_identifier = pool;
  content.deleted = true;
  m_poolProperties[pool.Index] = PoolProperties{};
}

SpawnState CrvPrefabPool::GetState(const GameObject& object) const {
  auto found = m_objectLookup.find(&object);
  if (found == m_objectLookup.end()) return SpawnState::Unknown;
  const auto& content = m_poolContent[found->second >> 16];
  return (content.m_instanceState[found->second & 0xFFFF] & Spawned) ? SpawnState::Spawned : SpawnState::Despawned;
}

SpawnState CrvPrefabPool::GetState(PoolIdentifier pool, const GameObject& object) const {
  auto found = m_objectLookup.find(&object);
  if (found == m_objectLookup.end() || (found->second >> 16) != pool.Index) return SpawnState::Unknown;
  return GetState(object);
}

int CrvPrefabPool::InstanceCount(PoolIdentifier pool) const {
  return Valid(pool) ? static_cast<int>(m_poolContent[pool.Index].m_instances.size()) : 0;
}

// Includes copies whose delayed return is still pending, as they keep the Spawned flag.
int CrvPrefabPool::SpawnedCount(PoolIdentifier pool) const {
  if (!Valid(pool)) return 0;
  int n = 0;
  for (int s : m_poolContent[pool.Index].m_instanceState) n += (s & Spawned) ? 1 : 0;
  return n;
}

}  // namespace Mahjong
