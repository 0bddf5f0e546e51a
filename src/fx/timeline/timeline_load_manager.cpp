/*
 * Loads a timeline asset by path, binds it to nodes below a target object, plays it and reports
 * its end once. LoadPlayable records the load in m_CoLst, requests the asset and, if that record
 * is still current on arrival, hands the asset to the target's listener. The listener has the
 * asset fill the director, starts it and runs a coroutine that waits for the end. The end action
 * sits in m_OnPlayEnd, and whichever comes first, the stopped notice or the coroutine, takes it
 * out and calls it. Stopping must come before unbinding, because a director without an asset is no
 * longer moved to its first or last frame.
 */
#include "fx/timeline/timeline_load_manager.h"

#include "engine/animation/animator.h"
#include "host/logging/d.h"
#include "resource/resource_manager.h"

using engine::PlayableDirector;
using engine::SceneObject;
using RoviraDezeri::Engine::ResourceManager;

namespace {

/// The node at `path` below `root` ("" is the root), or null.
SceneObject* node_at(SceneObject& root, const std::string& path) {
  if (path.empty()) return &root;
  engine::Transform* found = root.transform().Find(path);
  return found ? found->gameObject().get() : nullptr;
}

// Resolves a binding path and makes sure the node found has an Animator, adding one if needed. The
// path "-", which GetNodePath writes for no node, gives null, as does a path that finds nothing;
// bind then skips the entry.
SceneObject* animated_node(SceneObject& root, const std::string& path) {
  if (path == "-") return nullptr;
  SceneObject* node = node_at(root, path);
  if (node && !node->GetComponent<engine::Animator>()) node->AddComponent<engine::Animator>();
  return node;
}

}  // namespace

// The asset.

void TimelineScriptObject::OnLoaded() {
  // Turns track names into tracks after loading. An entry that already has a Key keeps it, and
  // without m_Playable the names stay unresolved.
  for (Refs& ref : m_ObjLst)
    if (!ref.Key && m_Playable && !ref.Track.empty()) ref.Key = m_Playable->FindTrack(ref.Track);
}

// Common part of Restore and RestoreForEditor. Entries whose node is missing are left out rather
// than bound to null. The wrap mode written here is read back from the director by
// WaitTimelineEnd, where it decides how the end is reported.
void TimelineScriptObject::bind(PlayableDirector& director, SceneObject& obj) {
  director.set_playableAsset(m_Playable);
  director.extrapolationMode = m_WrapMode;
  for (const Refs& ref : m_ObjLst)
    if (SceneObject* node = animated_node(obj, ref.NodePath))
      director.SetGenericBinding(ref.Key, reflect::Ref<SceneObject>(node));
  // Exposed references are set by name, unlike the track bindings above, which use the resolved
  // track as their key.
  for (const ExposedRef& ref : m_ExpLst)
    if (SceneObject* node = animated_node(obj, ref.NodePath))
      director.SetReferenceValue(ref.Name, reflect::Ref<SceneObject>(node));
}

void TimelineScriptObject::Restore(const reflect::Ref<SceneObject>& obj) {
  if (!obj) return;
  // Without a director on the object nothing happens, so the listener calls its Init, which adds
  // one, before it comes here.
  if (auto director = obj->GetComponent<PlayableDirector>()) bind(*director, *obj);
}

void TimelineScriptObject::RestoreForEditor(const reflect::Ref<SceneObject>& obj) {
  if (!obj) return;
  auto director = obj->GetComponent<PlayableDirector>();
  if (!director) director = obj->AddComponent<PlayableDirector>();
  bind(*director, *obj);
  director->Play();
}

// Builds the path that node_at later resolves, walking up from the node and putting each parent's
// name in front. For root A with child B and grandchild C it starts with "C", prepends "B" to get
// "B/C" and stops at A. For a node outside the root the walk goes on to the topmost object.
std::string TimelineScriptObject::GetNodePath(const reflect::Ref<SceneObject>& root,
                                              const reflect::Ref<SceneObject>& node) {
  if (!node) return "-";
  if (node == root) return "";
  std::string path = node->name();
  for (SceneObject* parent = node->transform().parent_object(); parent && parent != root.get();
       parent = parent->transform().parent_object())
    path = parent->name() + "/" + path;
  return path;
}

// The listener.

void PlayableDirectorListener::Awake() { Init(); }

// The director's events hold handlers bound to this component, so they have to be removed before
// it goes away; the director may live on without it.
void PlayableDirectorListener::OnDestroy() {
  ClearCoroutine();
  unsubscribe();
}

// Can be called repeatedly, and Awake, Restore, Play and LoadPlayable all do so. It looks the
// director up again each time, adds one if there is none, and subscribes only when the director
// differs from the one already watched. Without that comparison, handlers would be registered
// again on each call.
void PlayableDirectorListener::Init() {
  SceneObject* owner = object();
  if (!owner) return;
  m_Director = owner->GetComponent<PlayableDirector>();
  if (!m_Director) m_Director = owner->AddComponent<PlayableDirector>();
  // A director that came with the template is watched too, so that wrap mode none ends by its
  // stopped notice whoever made the director.
  if (m_Director && m_Director != subscribed_) subscribe();
}

// subscribed_ is kept apart from m_Director so that the handlers come off the director they were
// added to, even after m_Director has been pointed at another one.
void PlayableDirectorListener::subscribe() {
  unsubscribe();
  subscribed_ = m_Director;
  subscribed_->played->AddListener({this, &PlayableDirectorListener::OnPlayed});
  subscribed_->stopped->AddListener({this, &PlayableDirectorListener::OnStopped});
  subscribed_->paused->AddListener({this, &PlayableDirectorListener::OnPaused});
}

void PlayableDirectorListener::unsubscribe() {
  if (!subscribed_) return;
  subscribed_->played->RemoveListener({this, &PlayableDirectorListener::OnPlayed});
  subscribed_->stopped->RemoveListener({this, &PlayableDirectorListener::OnStopped});
  subscribed_->paused->RemoveListener({this, &PlayableDirectorListener::OnPaused});
  subscribed_ = {};
}

// Binding comes before Play so that the director starts with the new asset and its nodes. An end
// action still held from an earlier timeline is replaced here without being called.
void PlayableDirectorListener::Restore(const reflect::Ref<TimelineScriptObject>& asset, const Action& endCb) {
  Init();
  if (asset) asset->Restore(gameObject());
  m_OnPlayEnd = endCb;
  if (m_Director) m_Director->Play();
  // Ends the waiter of the previous timeline before a new one starts; otherwise the old one could
  // take the new end action at the wrong moment.
  ClearCoroutine();
  SceneObject* owner = object();
  // An inactive object gets no waiter, so its end action then depends on the director's stopped
  // notice alone.
  if (m_Director && owner && owner->activeInHierarchy())
    StartCoroutine(WaitTimelineEnd(reflect::Ref<PlayableDirectorListener>(this), m_Director));
}

// Static and given references, so that after each wait it can test whether the listener and
// director still exist. With a duration of 2.0 it yields every frame until the time reaches 2.0 or
// the graph is gone. In wrap mode none it stops the director, and OnStopped calls the end action;
// in the other modes it calls the action itself.
engine::Step PlayableDirectorListener::WaitTimelineEnd(reflect::Ref<PlayableDirectorListener> self,
                                                       reflect::Ref<PlayableDirector> director) {
  const double duration = director->duration();
  // A director stopped meanwhile has told its end already, or never will.
  while (director.alive() && director->graph() && director->time() < duration) co_await engine::NextFrame{};
  if (!self.alive() || !director.alive()) co_return;
  if (director->extrapolationMode == engine::DirectorWrapMode::None) {
    director->Stop();
    co_return;
  }
  if (self->m_OnPlayEnd) {
    // The action is taken out before it is called. If it starts another timeline through Restore,
    // the end action stored there survives, and a later stopped notice cannot call this one again.
    const Action end = std::exchange(self->m_OnPlayEnd, {});
    end();
  }
}

// Reached when the waiter or other code stops the director. The listener's own Stop takes this
// handler off first, so a deliberate stop does not count as an end.
void PlayableDirectorListener::OnStopped(reflect::Ref<PlayableDirector>) {
  if (!m_OnPlayEnd) return;
  const Action end = std::exchange(m_OnPlayEnd, {});
  end();
}

void PlayableDirectorListener::OnPlayed(reflect::Ref<PlayableDirector>) {}
void PlayableDirectorListener::OnPaused(reflect::Ref<PlayableDirector>) {}

// Plays the asset already on the director. It sets no end action and starts no waiter, so a replay
// after the end was reported calls nothing.
void PlayableDirectorListener::Play() {
  Init();
  if (m_Director && m_Director->playableAsset()) m_Director->Play();
}

// Leaves the objects in the pose of the first or last frame and drops the end action uncalled. The
// handler is off while the director stops, because OnStopped would otherwise report this as a
// normal end.
void PlayableDirectorListener::Stop(bool firstFrame) {
  if (m_Director && m_Director->playableAsset()) {
    // The local reference makes sure that the handler is removed from and added back to the same
    // director, even if m_Director changes in between.
    const reflect::Ref<PlayableDirector> director = m_Director;
    const bool watched = subscribed_ == director;
    if (watched) director->stopped->RemoveListener({this, &PlayableDirectorListener::OnStopped});
    director->set_time(firstFrame ? 0 : director->duration());
    // Applies the time just set to the bound objects, which is why it has to run before the Stop
    // that follows.
    director->Evaluate();
    director->Stop();
    if (watched) director->stopped->AddListener({this, &PlayableDirectorListener::OnStopped});
  }
  m_OnPlayEnd = {};
  ClearCoroutine();
}

// Unbinds the asset but keeps the listener and director on the object for the next load. From then
// on Play and the director part of Stop do nothing until a new asset is set.
void PlayableDirectorListener::Destroy() {
  ClearCoroutine();
  if (m_Director) m_Director->set_playableAsset({});
}

void PlayableDirectorListener::ClearCoroutine() {
  // Ends every coroutine of this component, not just the end waiter, so any other coroutine added
  // here would be cut off by Restore, Stop and Destroy too.
  StopAllCoroutines();
  m_ElapsedTime = 0;
}

// The manager.

reflect::Ref<TimelineLoadManager> TimelineLoadManager::Inst() {
  if (!m_Inst) m_Inst = reflect::make<TimelineLoadManager>();
  return m_Inst;
}

reflect::Ref<TimelineLoadManager::TimelineInfo> TimelineLoadManager::LoadPlayableDirector(
    const std::string& ownerId, const reflect::Ref<SceneObject>& obj, const std::string& path,
    const Action& afterLoadCb, const Action& endCb, const Action& afterRestoreCb, const Action& cancelCb) {
  return Inst()->LoadPlayable(ownerId, obj, path, afterLoadCb, endCb, afterRestoreCb, cancelCb);
}

reflect::Ref<TimelineLoadManager::TimelineInfo> TimelineLoadManager::record_of(const SceneObject& obj) const {
  const auto it = m_CoLst.find(&obj);
  return it == m_CoLst.end() ? reflect::Ref<TimelineInfo>() : it->second;
}

// Replaces whatever the target had and returns the new record at once, before the asset is there;
// a null target gives an empty reference. The cancelCb that runs is the one passed to this call,
// not one from the earlier load.
reflect::Ref<TimelineLoadManager::TimelineInfo> TimelineLoadManager::LoadPlayable(
    const std::string& ownerId, const reflect::Ref<SceneObject>& obj, const std::string& path,
    const Action& afterLoadCb, const Action& endCb, const Action& afterRestoreCb, const Action& cancelCb) {
  if (!obj) {
    D::LogErrorFormat("path:{0}", {path});
    return {};
  }
  // Reaching the end does not remove a record, so a timeline that has already finished is also
  // stopped, released and reported through cancelCb.
  if (const auto previous = record_of(*obj)) {
    previous->Stop(false);
    previous->Destroy();
    m_CoLst.erase(obj.get());
    if (cancelCb) cancelCb();
  }
  auto listener = obj->GetComponent<PlayableDirectorListener>();
  if (!listener) {
    listener = obj->AddComponent<PlayableDirectorListener>();
    // Repeats what Awake does, so the listener has its director whether or not Awake has run by
    // now.
    listener->Init();
  }
  auto info = reflect::make<TimelineInfo>();
  info->m_UniqueID = m_Count++;
  info->m_Target = obj;
  info->m_OwnerId = ownerId;
  info->resPath = path;
  // Stored before the request goes out, because the arrival looks the record up and would drop the
  // asset if it found none.
  m_CoLst[obj.get()] = info;
  const reflect::Ref<TimelineLoadManager> self(this);
  const int32_t id = info->m_UniqueID;
  _LoadPlayableDirector(ownerId, path,
                        [self, obj, id, listener, afterLoadCb, endCb,
                         afterRestoreCb](const reflect::Ref<TimelineScriptObject>& asset) {
                          if (!listener.alive() || !obj.alive()) return;
                          // A record cleared or replaced meanwhile takes its load with it.
                          const auto current = self->record_of(*obj);
                          // The id tells two loads onto one target apart. If the first got 0 and a
                          // second got 1 meanwhile, the late arrival for 0 finds a record with 1
                          // and leaves without calling anything.
                          if (!current || current->m_UniqueID != id) return;
                          // Runs while the asset is loaded but not yet bound; afterRestoreCb below
                          // runs once the director has been told to play.
                          if (afterLoadCb) afterLoadCb();
                          listener->Restore(asset, endCb);
                          if (afterRestoreCb) afterRestoreCb();
                        });
  return info;
}

// The arrival runs only for a real asset. An empty path sends no request, a null result is dropped
// and a failure is just logged, so in these cases none of the caller's later callbacks run and the
// record stays in place.
void TimelineLoadManager::_LoadPlayableDirector(
    const std::string& ownerId, const std::string& path,
    std::function<void(const reflect::Ref<TimelineScriptObject>&)> arrival) {
  if (path.empty()) return;
  ResourceManager::Instance()
      .GetAsset<TimelineScriptObject>(path, ownerId)
      ->OnPromiseEvent(
          [arrival = std::move(arrival)](const reflect::Ref<TimelineScriptObject>& asset) {
            if (asset) arrival(asset);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

void TimelineLoadManager::CleanResource(const std::string& ownerId) {
  // Acts on the owner's assets only. Records in m_CoLst and the listeners are not touched here;
  // ClearTimeline deals with those.
  ResourceManager::Instance().DestroyOrCancelAllAsset(ownerId);
}

void TimelineLoadManager::RePlayTimeline(const reflect::Ref<SceneObject>& obj) {
  if (!obj) return;
  if (auto listener = obj->GetComponent<PlayableDirectorListener>()) listener->Play();
}

// Erasing the record first makes a load still under way fail its check on arrival. Listeners below
// the object are stopped and unbound as well. The asset itself is not released here;
// TimelineInfo::Destroy and CleanResource do that.
void TimelineLoadManager::ClearTimeline(const reflect::Ref<SceneObject>& obj, bool firstFrame) {
  if (!obj) return;
  Inst()->m_CoLst.erase(obj.get());
  for (const auto& listener : obj->GetComponentsInChildren<PlayableDirectorListener>(false)) {
    listener->Stop(firstFrame);
    listener->Destroy();
  }
}

// An empty reference or track name returns nothing without a log line, whatever printErrorLog
// says. The flag covers a missing director and a missing asset; the result of the track search is
// passed on unreported.
reflect::Ref<engine::TrackAsset> TimelineLoadManager::GetTimelineTrackAssetByName(
    const reflect::Ref<SceneObject>& directorGo, const std::string& trackName, bool printErrorLog) {
  if (!directorGo || trackName.empty()) return {};
  const auto director = directorGo->GetComponent<PlayableDirector>();
  if (!director) {
    if (printErrorLog)
      D::LogErrorFormat("Get PlayableDirector Comp error, go = {0}, trackName = {1}",
                        {directorGo->name(), trackName});
    return {};
  }
  if (!director->playableAsset()) {
    if (printErrorLog)
      D::LogErrorFormat("Get TimelineAsset error, go = {0}, trackName = {1}",
                        {directorGo->name(), trackName});
    return {};
  }
  return director->playableAsset()->FindTrack(trackName);
}

// An absent path is an error, while an empty one means directorGo itself. A node that is found but
// has no director gives an empty result without a log line.
reflect::Ref<PlayableDirector> TimelineLoadManager::Vello_GetPlayableDirector(
    const reflect::Ref<SceneObject>& directorGo, const std::optional<std::string>& path, bool printErrorLog) {
  static constexpr std::string_view kFormat = "GetPlayableDirector error, go is null= {0}, path is null= {1}";
  if (!path || !directorGo) {
    if (printErrorLog) D::LogErrorFormat(kFormat, {!directorGo, !path});
    return {};
  }
  if (SceneObject* node = node_at(*directorGo, *path)) return node->GetComponent<PlayableDirector>();
  if (printErrorLog) D::LogErrorFormat(kFormat, {directorGo->name(), *path});
  return {};
}

void TimelineLoadManager::TimelineInfo::Stop(bool firstFrame) {
  if (!m_Target) return;
  if (auto listener = m_Target->GetComponent<PlayableDirectorListener>()) listener->Stop(firstFrame);
}

// Releases the asset under the same path and owner it was requested with, then has the listener
// unbind it. An empty resPath, left by a load with an empty path, is logged and skips only the
// release.
void TimelineLoadManager::TimelineInfo::Destroy() {
  if (resPath.empty()) {
    D::LogError("Timeline Destroy timeline info fail as resPath is null or empty!");
  } else {
    ResourceManager::Instance().DestroyOrCancelAsset(resPath, m_OwnerId);
  }
  if (m_Target && m_Target.alive())
    if (auto listener = m_Target->GetComponent<PlayableDirectorListener>()) listener->Destroy();
}

// The loop-back.

void TimelinePlayCircle::Awake() {
  if (SceneObject* owner = object()) m_Director = owner->GetComponent<PlayableDirector>();
}

void TimelinePlayCircle::Update() {
  if (!m_Director) return;
  if (m_Director->time() >= m_Director->duration()) {
    // Frame to seconds: m_ReInitialFrame 45 gives 1.5. The cast keeps the fraction, since integer
    // division would turn 45 / 30 into 1.
    m_Director->set_time(static_cast<float>(m_ReInitialFrame) / 30.0f);
    m_Director->Resume();
  }
}

VUSK_CLASS(TimelineScriptObject::Refs, void) {
  type.constructor<>();
  type.field("Key", &Self::Key);
  type.field("Track", &Self::Track);
  type.field("NodePath", &Self::NodePath);
}

VUSK_CLASS(TimelineScriptObject::ExposedRef, void) {
  type.constructor<>();
  type.field("Name", &Self::Name);
  type.field("NodePath", &Self::NodePath);
}

VUSK_CLASS(TimelineScriptObject, engine::DataAsset) {
  type.constructor<>();
  type.field("m_ObjLst", &Self::m_ObjLst);
  type.field("m_ExpLst", &Self::m_ExpLst);
  type.field("m_Playable", &Self::m_Playable);
  type.field("m_WrapMode", &Self::m_WrapMode);
  type.method("Restore", &Self::Restore);
  type.method("RestoreForEditor", &Self::RestoreForEditor);
  type.method("GetNodePath", &Self::GetNodePath);
}

// No constructor is registered for this component, nor for TimelinePlayCircle below; objects
// obtain a listener through AddComponent, as LoadPlayable does.
VUSK_CLASS(PlayableDirectorListener, engine::Component) {
  type.field("m_OnPlayEnd", &Self::m_OnPlayEnd);
  type.field("m_Coroutine", &Self::m_Coroutine);
  type.field("m_Director", &Self::m_Director);
  type.field("m_ElapsedTime", &Self::m_ElapsedTime);
  type.method("Init", &Self::Init);
  type.method("Restore", &Self::Restore);
  type.method("Play", &Self::Play);
  type.method("Stop", &Self::Stop);
  type.method("Destroy", &Self::Destroy);
  type.method("ClearCoroutine", &Self::ClearCoroutine);
  type.method("OnPlayed", &Self::OnPlayed);
  type.method("OnStopped", &Self::OnStopped);
  type.method("OnPaused", &Self::OnPaused);
}

VUSK_CLASS(TimelineLoadManager::TimelineInfo, reflect::Object) {
  type.field("m_UniqueID", &Self::m_UniqueID);
  type.field("m_Target", &Self::m_Target);
  type.field("m_OwnerId", &Self::m_OwnerId);
  type.field("resPath", &Self::resPath);
  type.method("Stop", &Self::Stop);
  type.method("Destroy", &Self::Destroy);
}

VUSK_CLASS(TimelineLoadManager, reflect::Object) {
  type.static_property("Inst", &Self::Inst);
  type.field("m_Count", &Self::m_Count);
  // A member pointer does not carry C++ default arguments, so they are repeated here for scripts.
  // The two nulls stand for the last two parameters, afterRestoreCb and cancelCb; a default
  // changed in the header must be changed here too.
  type.method("LoadPlayableDirector", &Self::LoadPlayableDirector).defaults(nullptr, nullptr);
  type.method("LoadPlayable", &Self::LoadPlayable).defaults(nullptr, nullptr);
  type.method("CleanResource", &Self::CleanResource);
  type.method("RePlayTimeline", &Self::RePlayTimeline);
  type.method("ClearTimeline", &Self::ClearTimeline).defaults(false);
  type.method("GetTimelineTrackAssetByName", &Self::GetTimelineTrackAssetByName).defaults(true);
  type.method("Vello_GetPlayableDirector", &Self::Vello_GetPlayableDirector).defaults(true);
}

VUSK_CLASS(TimelinePlayCircle, engine::Component) {
  type.field("m_Director", &Self::m_Director);
  type.field("m_ReInitialFrame", &Self::m_ReInitialFrame);
}
