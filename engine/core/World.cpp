/*
 * Owns the objects of a running scene and drives them frame by frame. New components are sorted by
 * kind into flat lists of raw pointers, which the frame's passes walk instead of the object tree,
 * so DestroyNow has to take a component out of them before its object is freed. Handlers may
 * change the world in the middle of a pass: behaviours are nulled in place and compacted later by
 * SortBehaviours, and Remove only queues an object until FinishFrame. Frame picks between the
 * pause card, the modal screen and the whole game, and only the last advances time_. Sounds are
 * timed on time_ with or without a sink, so one can be attached late.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Behaviour.h"
#include "engine/core/Components.h"
#include "engine/core/Content.h"
#include "engine/core/Notice.h"
#include "engine/core/Registry.h"
#include "engine/core/Sound.h"
#include "engine/core/Store.h"
#include "engine/core/SystemBrowser.h"

namespace eng {

// The store, content and sounds are kept by address and must outlive the world. time_ is declared
// before scheduler_, so it is already initialised when handed over.
World::World(Store& store, const Content& content, const SoundBank& sounds)
    : store_(&store), content_(&content), sounds_(&sounds), scheduler_(time_) {}

World::~World() {
    scheduler_.Clear();
    // Emptied by hand while the other members still exist; left to member destruction, the lists
    // declared after objects_ would be gone first.
    objects_.clear();
}

// ------------------------------------------------------------------ objects

Object& World::CreateObject(std::string name, Object* parent) {
    // The sequence number records creation order, which later breaks ties between behaviours of
    // equal order and colliders on equal layers.
    auto obj = std::make_shared<Object>(*this, std::move(name), NextSequence());
    // Taken before the move empties obj. It stays valid when objects_ grows, because the vector
    // holds pointers and the object itself does not move.
    Object& ref = *obj;
    objects_.push_back(std::move(obj));
    if (parent != nullptr) ref.SetParent(parent, false);
    HierarchyChanged();
    return ref;
}

Object& World::Instantiate(const Blueprint& blueprint, Vec3 position) {
    return BuildPrefab(*this, blueprint, position);
}

void World::Remove(Object& object) {
    // A second request for the same object is ignored. The object stays alive until FinishFrame,
    // so the code that removed it may go on using it during this frame.
    if (std::find(pendingRemoval_.begin(), pendingRemoval_.end(), &object) == pendingRemoval_.end())
        pendingRemoval_.push_back(&object);
}

void World::RemoveComponent(Behaviour& b) {
    if (b.removed_) return;
    b.removed_ = true;
    scheduler_.StopHostedBy(b);
    // Nulled in place: a step pass may be walking the list right now.
    std::replace(behaviours_.begin(), behaviours_.end(), &b, static_cast<Behaviour*>(nullptr));
    // Makes the next SortBehaviours drop the null left above.
    behavioursDirty_ = true;
}

Object* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

Object* World::FindPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "/Top/Child/Leaf" the leading slash is already gone, top becomes "Top" and "Child/Leaf"
    // goes to Object::Find. Without a slash, substr up to npos yields the whole path.
    size_t slash = path.find('/');
    std::string_view top = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent() != nullptr || o->name != top) continue;
        if (slash == std::string_view::npos) return o.get();
        // A root with the right name but without the rest of the path does not end the search: a
        // later root of the same name may have it.
        if (Object* found = o->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Collider* World::PointTest(Vec2 p) const {
    Collider* best = nullptr;
    // Not compared until best is set, so a collider on a negative layer can still win.
    int bestLayer = 0;
    for (Collider* c : colliders_) {
        if (!c->enabled || c->removed() || !c->object().activeInHierarchy()) continue;
        if (!c->ContainsPoint(p)) continue;
        int layer = c->object().EffectiveLayer();
        // Front-most wins: higher layer, then the later object in scene order.
        if (best == nullptr || layer > bestLayer || (layer == bestLayer && c->sequence() > best->sequence())) {
            best = c;
            bestLayer = layer;
        }
    }
    return best;
}

void World::ComponentAdded(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        behaviours_.push_back(b);
        behavioursDirty_ = true;
    } else if (auto* col = dynamic_cast<Collider*>(&c)) {
        colliders_.push_back(col);
    } else if (auto* anim = dynamic_cast<Animator*>(&c)) {
        animators_.push_back(anim);
        drawn_.Touch();  // it poses what is drawn below it
    } else if (auto* anchor = dynamic_cast<Anchor*>(&c)) {
        anchors_.push_back(anchor);
    } else if (auto* src = dynamic_cast<AudioSource*>(&c)) {
        sources_.push_back(src);
    } else if (c.object().activeInHierarchy()) {
        // Whatever matched no kind above is offered to the draw set, but only on an active object;
        // for an inactive one this waits until ShowBelow runs on activation.
        drawn_.Add(c);
    }
}

void World::ObjectDeactivated(Object& o) {
    // Routines are stopped for good, not suspended: ObjectActivated restarts none of them.
    scheduler_.StopBelow(o);
    drawn_.HideBelow(o);
}

// A move can change activity without any flag being switched, for instance when an active object
// goes below an inactive parent, so the state before and after is compared.
void World::ObjectMoved(Object& o, bool wasActive) {
    bool active = o.activeInHierarchy();
    if (wasActive && !active) ObjectDeactivated(o);
    // Unlike ObjectActivated, this leaves animation phases alone: a move does not restart them.
    if (!wasActive && active) drawn_.ShowBelow(o);
    drawn_.Touch();  // layers come from the parent
}

namespace {
// Collects the sequence numbers of the colliders on o and below it, leaving out the whole subtree
// of skip.
void CollidersBelow(const Object& o, const Object* skip, std::vector<uint64_t>& out) {
    if (&o == skip) return;
    for (auto& c : o.components())
        if (dynamic_cast<const Collider*>(c.get()) != nullptr) out.push_back(c->sequence());
    for (const Object* child : o.children()) CollidersBelow(*child, skip, out);
}
}  // namespace

void World::DetachedFrom(Object& moved, Object& oldParent) {
    if (contacts_.empty()) return;
    std::vector<uint64_t> mine, theirs;
    CollidersBelow(moved, nullptr, mine);
    if (mine.empty()) return;
    // Skipping moved keeps its colliders out of the second list even if the old parent still
    // counts it as a child.
    CollidersBelow(oldParent, &moved, theirs);
    auto in = [](const std::vector<uint64_t>& v, uint64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    // Only pairs with one collider on each side are forgotten; contacts with anything else stand.
    // A pair may be stored either way round, so both orders are tested.
    contacts_.Forget(
        [&](uint64_t a, uint64_t b) { return (in(mine, a) && in(theirs, b)) || (in(mine, b) && in(theirs, a)); });
}

void World::ObjectActivated(Object& o) {
    drawn_.ShowBelow(o);
    // Animations play from the moment their object is shown.
    for (Animator* anim : animators_)
        for (const Object* p = &anim->object(); p != nullptr; p = p->parent())
            if (p == &o) {
                anim->phase = 0.0;
                break;
            }
}

void World::KeepAcrossLoads(Object& object) {
    Object* top = &object;
    while (top->parent() != nullptr) top = top->parent();
    // The mark goes on the root because ClearScene looks only at roots and destroys whole trees.
    top->survivesLoad_ = true;
}

// ------------------------------------------------------------------ scenes

void World::ClearScene() {
    // Collected first, since DestroyNow erases from objects_ and would break a loop over it. The
    // shared pointers also keep the doomed objects in memory until this method returns.
    std::vector<std::shared_ptr<Object>> doomed;
    for (auto& o : objects_)
        if (o->parent() == nullptr && !o->survivesLoad_) doomed.push_back(o);
    for (auto& o : doomed) DestroyNow(*o);
    pendingRemoval_.clear();
}

bool World::LoadScene(int buildNumber) {
    // Checked before anything is cleared, so an unknown number leaves the current scene standing.
    if (!content_->SceneFile(buildNumber)) {
        log_.Write("no scene with build number " + std::to_string(buildNumber) + "; load ignored");
        return false;
    }
    const Blueprint& scene = content_->Scene(buildNumber);
    ClearScene();
    // Survivors keep their colliders, so those still overlapping enter their contacts afresh in
    // the new scene.
    contacts_.Clear();
    sceneNumber_ = buildNumber;
    BuildScene(*this, scene);
    sceneFade.Start();
    return true;
}

// ------------------------------------------------------------------ the frame

void World::SortBehaviours() {
    if (!behavioursDirty_) return;
    // The nulls have to go before the sort, whose comparison reads through every pointer.
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b == nullptr; }),
                      behaviours_.end());
    std::stable_sort(behaviours_.begin(), behaviours_.end(), [](const Behaviour* a, const Behaviour* b) {
        // Lower order values come first: -10 runs before 0, and two behaviours of order 0 run in
        // creation order.
        if (a->type().order != b->type().order) return a->type().order < b->type().order;
        return a->sequence() < b->sequence();
    });
    behavioursDirty_ = false;
}

namespace {
// Whether the behaviour's object is below root (or root is null).
bool Within(const Behaviour& b, const Object* root) {
    if (root == nullptr) return true;
    // Starts at the behaviour's own object, so one sitting on root itself counts as within it.
    for (const Object* o = &b.object(); o != nullptr; o = o->parent())
        if (o == root) return true;
    return false;
}
}  // namespace

void World::Frame(const InputState& in, double measuredSeconds) {
    // A hitch of 0.5 s counts as 0.1 s. dt_ is settled here, before the mailbox and the handlers
    // run, so a pause or resume during this frame shows in it only from the next frame on.
    double step = fixedStep ? kFixedStep : std::clamp(measuredSeconds, 0.0, kMaxStep);
    // Paused, no time passes: what draws by the frame time (particles, trails) stands still too.
    dt_ = paused() ? 0.0f : float(step);
    // Takes step rather than dt_, so a scene's fade-in goes on behind the pause card.
    sceneFade.Advance(step);
    ++frameCount_;
    loadedThisFrame_ = false;

    input_.Sample(in);
    // Delivered before the branch below is chosen: if a completion clears the modal, the game
    // under it runs in this same frame.
    mailbox_.Deliver();
    ApplyAnchors();
    // Tested before the modal, so a pause card also stops a modal screen.
    if (const Object* card = pauseCard_.get()) {
        RunSetups(card);
        RunTaps(card);
        RunSteps(card);
    } else if (const Object* modal = modal_.get()) {
        RunSetups(modal);
        RunTaps(modal);
        RunSteps(modal);
    } else {
        // Advances in this branch alone, which makes sound delays and press times stand still
        // under a pause card or modal.
        time_ += step;
        RunSetups(nullptr);
        RunTaps(nullptr);
        RunSteps(nullptr);
        scheduler_.Resume();
        // What the steps and routines created or switched on sets up before it can
        // meet a contact (a planet cloned this frame onto the tadpole). A frame that
        // added nothing and changed no activity skips the pass; a behaviour merely
        // re-enabled sets up when its first contact comes (SetUpForEvents).
        if (behavioursDirty_ || hierarchyVersion_ != setUpAtVersion_) RunSetups(nullptr);
        RunContacts();
    }
    FinishFrame();
    store_->Commit();
    // Asked for after the commit, so a notice raised by that commit is shown at once. Its clone
    // sets up in the next frame.
    if (std::string notice = store_->TakeNotice(); !notice.empty()) ShowNotice(notice);
}

void World::Pause(bool offerHome) {
    if (paused()) return;
    const Blueprint* prefab = content_->Prefab("pause");
    if (prefab == nullptr) {
        log_.Write("no pause card (prefab \"pause\"); the game goes on");
        return;
    }
    Object& card = Instantiate(*prefab, Vec3{});
    // The hint and the choices exclude each other; a card lacking either child still works.
    if (Object* hint = card.Find("Hint")) hint->SetActive(!offerHome);
    if (Object* choices = card.Find("Choices")) choices->SetActive(offerHome);
    KeepInViewCentre(card);
    // From here paused() is true. Frame has chosen its branch by the time a step runs, so a pause
    // made in a step lets the rest of that frame's passes finish.
    pauseCard_ = Link<Object>(&card);
}

void World::Resume() {
    // The card is only queued, so the pass that may be running on it keeps a valid root, while
    // paused() turns false at once.
    if (Object* card = pauseCard_.get()) Remove(*card);
    pauseCard_ = Link<Object>();
}

void World::ShowNotice(const std::string& text) {
    const Blueprint* prefab = content_->Prefab("notice");
    if (prefab == nullptr) {
        log_.Write("notice: " + text);
        return;
    }
    Object& notice = Instantiate(*prefab, Vec3{});
    if (Object* message = notice.Find("Message"))
        if (auto* label = message->Get<TextLabel>()) label->text = text;
    KeepAcrossLoads(notice);
}

void World::RunSetups(const Object* within) {
    SortBehaviours();
    // Recorded before the set-ups run: one that changes activity or parents then makes Frame run
    // the second pass.
    setUpAtVersion_ = hierarchyVersion_;
    // Indexing by position: set-ups may add behaviours, which wait for the next pass.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour skipped here keeps setUp_ false and gets another chance at the next pass.
        if (b == nullptr || b->setUp_ || !b->enabled || b->removed() || !b->object().activeInHierarchy()) continue;
        if (!Within(*b, within)) continue;
        // Marked before the call, so nothing Setup triggers can set the behaviour up twice.
        b->setUp_ = true;
        b->Setup();
    }
}

// A behaviour switched on by an earlier handler of the same contact step has
// not set up yet: it does so now, before it hears of the contact. One on an
// inactive object hears nothing.
bool World::SetUpForEvents(Behaviour& b) {
    if (b.setUp_) return true;
    if (!b.object().activeInHierarchy()) return false;
    b.setUp_ = true;
    b.Setup();
    // Setup may have disabled or removed the behaviour, which then must not hear of the contact.
    return b.enabled && !b.removed();
}

Object* World::TappedObject() const {
    if (!input_.tap()) return nullptr;
    Collider* hit = PointTest(ScreenToWorld(input_.pointer()));
    return hit != nullptr ? &hit->object() : nullptr;
}

void World::RunTaps(const Object* within) {
    Object* tapped = TappedObject();
    if (tapped == nullptr) return;
    Object& target = *tapped;
    if (auto* press = target.Get<Press>()) {
        // The time is noted even for a disabled press; only the sound needs it enabled.
        press->pressedAt = time_;
        if (press->enabled) PlayPressSound(*press);
    }
    // Indexed, with the size read anew each round, because OnTap may add components and reallocate
    // the list. A behaviour added that way is reached but skipped, as it has not set up.
    for (size_t i = 0; i < target.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(target.components()[i].get());
        if (b != nullptr && b->enabled && b->setUp_ && !b->removed() && Within(*b, within)) b->OnTap();
    }
}

void World::RunSteps(const Object* within) {
    SortBehaviours();
    // Fixed before the loop, so behaviours appended by a step wait for a later pass.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // Checked just before each step, so a behaviour that an earlier step disabled, removed or
        // deactivated is passed over in this same frame.
        if (b == nullptr || !b->setUp_ || !b->enabled || b->removed() || !b->object().activeInHierarchy()) continue;
        if (!Within(*b, within)) continue;
        b->Step();
    }
}

void World::RunContacts() {
    const auto& entered = contacts_.Step(colliders_);
    // Handlers may change the world; the pairs were fixed before any of them ran.
    for (auto& [a, b] : entered) {
        // Both sides are told: a's object hears of b, then b's object hears of a. The colliders
        // stay readable even if a handler removes their object, since Remove only queues it.
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            Object& obj = self->object();
            for (size_t i = 0; i < obj.components().size(); ++i) {
                auto* beh = dynamic_cast<Behaviour*>(obj.components()[i].get());
                if (beh != nullptr && beh->enabled && !beh->removed() && SetUpForEvents(*beh)) beh->OnTrigger(*other);
            }
        }
    }
}

void World::ApplyAnchors() {
    if (anchors_.empty()) return;
    const Camera* cam = mainCamera();
    ViewArea area = VisibleArea(cam, screenSize);
    Vec2 designed = DesignedHalf(cam);
    // How much more the screen shows than was designed, per side. With a designed half of 2.7 by
    // 4.8 and a visible half of 3.0 by 4.8, extra is 0.3 by 0, and an anchor with edge.x of 1
    // moves right by 0.3.
    Vec2 extra = area.half - designed;
    // The larger ratio is used so that a scaled object fills both directions: 3.0 / 2.7 and 4.8 /
    // 4.8 give about 1.11.
    float cover = std::max(area.half.x / designed.x, area.half.y / designed.y);
    for (Anchor* anchor : anchors_) {
        if (!anchor->enabled) continue;
        Object& o = anchor->object();
        if (!anchor->started) {
            anchor->started = true;
            // Remembered at the first application while enabled, so the camera travel followed
            // below starts from zero.
            anchor->cameraStart = area.centre;
        }
        Vec2 travel = area.centre - anchor->cameraStart;
        Vec2 shift{anchor->edge.x * extra.x + anchor->follow.x * travel.x,
                   anchor->edge.y * extra.y + anchor->follow.y * travel.y};
        Vec3 p = o.localPosition();
        // Only the difference from the last shift is applied, which preserves moves made by the
        // game and lets this run twice a frame. From 2.0 a shift of 0.3 gives 2.3; if the game
        // moves the object to 2.5 and the shift grows to 0.5, the result is 2.7.
        o.SetLocalPosition(Vec2{p.x + shift.x - anchor->appliedShift.x, p.y + shift.y - anchor->appliedShift.y});
        anchor->appliedShift = shift;
        float scale = anchor->cover ? cover : 1.0f;
        if (scale != anchor->appliedScale) {
            Vec3 s = o.localScale();
            // Scale changes by ratio for the same reason: going from 1.25 to 1.5 multiplies by
            // 1.2, whatever scaling the game did in between.
            float k = scale / anchor->appliedScale;
            o.SetLocalScale(Vec3{s.x * k, s.y * k, s.z});
            anchor->appliedScale = scale;
        }
    }
}

void World::FinishFrame() {
    // dt_ is 0 while paused: the card's own animations (if any) wait with the game.
    for (Animator* anim : animators_)
        if (anim->enabled && anim->object().activeInHierarchy()) anim->phase += double(dt_) * anim->speed;
    // Volume changes are heard while a sound plays (fades).
    if (audio_ != nullptr)
        for (AudioSource* src : sources_)
            if (src->isPlaying()) audio_->SetVolume(src->sequence(), src->volume);
    // Taken from the back until empty rather than iterated, because DestroyNow also erases queued
    // descendants from this list.
    while (!pendingRemoval_.empty()) {
        Object* o = pendingRemoval_.back();
        pendingRemoval_.pop_back();
        DestroyNow(*o);
    }
    if (requestedScene_ >= 0) {
        int scene = requestedScene_;
        // Cleared before loading, so a request made while the scene is being built survives until
        // the end of the next frame. Zero is a valid build number; negative means none.
        requestedScene_ = -1;
        loadedThisFrame_ = LoadScene(scene);
    }
    // What is drawn now, and tapped at the next frame, stands where this frame's camera puts it.
    ApplyAnchors();
}

void World::DestroyNow(Object& object) {
    // Children first, so every link into the subtree reads empty afterwards.
    while (!object.children().empty()) DestroyNow(*object.children().back());
    // Detaching shortens the parent's list of children, which is what ends the loop above when
    // this call is for a child.
    if (object.parent() != nullptr) object.SetParent(nullptr, false);
    scheduler_.StopBelow(object);
    for (auto& c : object.components()) {
        drawn_.Remove(*c);
        c->removed_ = true;
        // A component that is no behaviour casts to null, and the replacement then swaps null for
        // null, changing nothing.
        std::replace(behaviours_.begin(), behaviours_.end(), static_cast<Behaviour*>(dynamic_cast<Behaviour*>(c.get())),
                     static_cast<Behaviour*>(nullptr));
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), col), colliders_.end());
        if (auto* anim = dynamic_cast<Animator*>(c.get()))
            animators_.erase(std::remove(animators_.begin(), animators_.end(), anim), animators_.end());
        if (auto* anchor = dynamic_cast<Anchor*>(c.get()))
            anchors_.erase(std::remove(anchors_.begin(), anchors_.end(), anchor), anchors_.end());
        if (auto* src = dynamic_cast<AudioSource*>(c.get())) {
            if (audio_ != nullptr) audio_->Stop(src->sequence());
            sources_.erase(std::remove(sources_.begin(), sources_.end(), src), sources_.end());
        }
    }
    behavioursDirty_ = true;
    object.removed_ = true;
    // A child may have been queued in its own right; left there, its pointer would dangle once the
    // object is freed.
    pendingRemoval_.erase(std::remove(pendingRemoval_.begin(), pendingRemoval_.end(), &object), pendingRemoval_.end());
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &object; });
    // This may free the object, so nothing after it may touch the reference unless the caller
    // holds a shared pointer, as ClearScene does.
    if (it != objects_.end()) objects_.erase(it);
    HierarchyChanged();
}

// ------------------------------------------------------------------ view

Camera* World::mainCamera() const {
    // The first match in creation order wins. Survivors of a load stand ahead of the new scene's
    // objects, so an active, enabled camera kept across loads takes precedence.
    for (auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        if (auto* cam = o->Get<Camera>(); cam != nullptr && cam->enabled) return cam;
    }
    return nullptr;
}

ViewArea World::visibleArea() const { return VisibleArea(mainCamera(), screenSize); }

float World::PixelsPerUnit() const {
    ViewArea area = visibleArea();
    // half.y is half the visible height, hence the doubling: 960 pixels over a half of 4.8 units
    // give 100 pixels per unit.
    return screenSize.y / (2.0f * area.half.y);
}

Vec2 World::ScreenToWorld(Vec2 px) const {
    ViewArea area = visibleArea();
    float ppu = screenSize.y / (2.0f * area.half.y);
    // Pixels count downwards and world units upwards, so y is negated. On a 540 by 960 screen at
    // 100 pixels per unit, centred on the origin, pixel (540, 0) maps to (2.7, 4.8).
    return {area.centre.x + (px.x - screenSize.x * 0.5f) / ppu, area.centre.y - (px.y - screenSize.y * 0.5f) / ppu};
}

Vec2 World::WorldToScreen(Vec2 w) const {
    ViewArea area = visibleArea();
    float ppu = screenSize.y / (2.0f * area.half.y);
    // The exact reverse of ScreenToWorld; the two must change together, or taps would miss what is
    // drawn.
    return {screenSize.x * 0.5f + (w.x - area.centre.x) * ppu, screenSize.y * 0.5f - (w.y - area.centre.y) * ppu};
}

// ------------------------------------------------------------------ audio

namespace {
// The floor keeps StartSound from dividing by zero or getting a negative length: at pitch 0, a 2 s
// clip counts as 200 s long.
float PlayingPitch(const AudioSource& source) { return source.pitch > 0.01f ? source.pitch : 0.01f; }
}  // namespace

void World::StartSound(AudioSource& source, double delay) {
    // Start and length are kept in world time even without a sink. At pitch 2 a 3 s clip has a
    // length of 1.5 s.
    source.startTime = time_ + std::max(0.0, delay);
    source.length = sounds_->Length(source.clip) / PlayingPitch(source);
    ++source.playSerial;
    SendToSink(source, std::max(0.0, delay));
}

void World::SendToSink(const AudioSource& source, double delay) {
    // Sounds go out under the source's sequence number, the same key SetVolume and Stop use later.
    if (audio_ == nullptr) return;  // the clip is not even rendered until a sink wants it
    if (const Clip* clip = sounds_->Find(source.clip))
        audio_->Play(source.sequence(), *clip, source.volume, PlayingPitch(source), source.loop, delay);
}

// A button's click is short and heard only from its tap on: it is not kept as
// a playing sound for a sink attached later.
void World::PlayPressSound(const Press& press) {
    if (press.sound.empty() || audio_ == nullptr) return;
    if (const Clip* clip = sounds_->Find(press.sound))
        audio_->Play(press.sequence(), *clip, press.volume, 1.0f, false, 0.0);
}

void World::SetAudioSink(AudioSink* sink) {
    audio_ = sink;
    // The delay is relative to now: a sound begun at 10.0 and handed over at 12.5 gets -2.5 and
    // starts that far in, while one due at 13.0 gets 0.5 and still waits.
    for (const AudioSource* src : sources_)
        if (src->isPlaying()) SendToSink(*src, src->startTime - time_);
}

void World::StopSound(AudioSource& source) {
    // A negative value cannot be a real start, since time_ begins at 0 and StartSound adds no
    // negative delay.
    source.startTime = -1.0;
    if (audio_ != nullptr) audio_->Stop(source.sequence());
}

// ------------------------------------------------------------------ platform

void World::OpenUrl(const std::string& url) {
    // Only web addresses, and never through a shell: the address is one argument.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        log_.Write("not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    // A replacement opener receives only addresses that passed the check above, and the system
    // browser is then left alone.
    if (urlOpener) {
        urlOpener(url);
        return;
    }
    if (!OpenInSystemBrowser(url)) log_.Write("could not open " + url);
}

}  // namespace eng
