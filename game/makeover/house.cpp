/*
 * Takes a house from its first load to completion. Initialize gives each facade its index and this
 * house, SetCurrFacade picks the current facade, ActivateNextFacade turns to it and activates it,
 * and FullyCustomized closes the house and adds up its value. Two frame routines spread the turn
 * and the decorations' pop-in over time, and the second ends by reporting to the level flow.
 * StoredValue and DeleteStoredPrefs work from the saved keys instead and leave the progress fields
 * untouched.
 */
#include "game/makeover/house.h"

#include "game/camera/main_camera_controller.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/level_flow.h"
#include "game/makeover/player_pref_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/timed_phase.h"
#include "platform/core/transform.h"
#include "platform/data/data_checks.h"
#include "platform/services/pref_store.h"
#include "utilities/helpers/yielders.h"

namespace {
constexpr size_t kCopySuffixLength = 7;  // "(Clone)"
constexpr float kWholeHouseFramingSeconds = 1.f;
constexpr float kStaticPopInDelay = 1.f;
constexpr float kStaticPopInDuration = 0.35f;

// Initializing this constant is what registers the check; its value carries no meaning.
const bool houseChecksRegistered = [] {
    engine::DataChecks::Register(typeid(House), [](const engine::Component& c, engine::ResourceLoader&,
                                                   std::vector<std::string>& problems) {
        static_cast<const House&>(c).CheckFacades(problems);
    });
    return true;
}();
}  // namespace

void House::CheckFacades(std::vector<std::string>& problems) const {
    if (facades.empty())
        problems.push_back(engine::ErrorPrefix(*this) +
                           "no facades; a house needs at least one to be played");
}

// Problems are logged but do not stop the set-up. The id is stored before the loop, so a facade
// that asks the house for it while restoring its choices gets the new one.
void House::Initialize(int id) {
    std::vector<std::string> problems;
    CheckFacades(problems);
    for (const std::string& line : problems) engine::Log::Error(line);
    houseID = id;
    for (int i = 0; i < FacadeCount(); ++i)
        if (Facade* f = facades[i].get()) f->Initialize(i, this);
}

void House::SpawnWithAnimation() {
    for (auto& ref : facades)
        if (Facade* f = ref.get()) f->SpawnCustomizableObjectsWithAnimation();
    StartRoutine(C_SpawningStaticObjects());
}

Facade* House::ActivateNextFacade() {
    if (isCustomized) {
        engine::Log::Info("House fully customized");
        return nullptr;
    }
    if (!currActiveFacade) return engine::Fail(engine::kWordForWord, "Facade is null", nullptr);
    // The facade current when the turn ends is the one activated.
    engine::Ref<House> self(this);
    // The callback holds a checked handle instead of a bare pointer, because the house may be gone
    // when the turn ends. The facade returned below is therefore not active yet: activation comes
    // a frame later for facade 0 and after the whole turn for the others.
    StartRoutine(C_RotateHouse(currActiveFacadeIndex, [self] {
        if (self && self->currActiveFacade) self->currActiveFacade->Activate();
    }));
    return currActiveFacade.get();
}

// An index out of range changes nothing, not even the loading flag. If facades 1 and 2 both report
// while loading, 1 stays current; a call with loading false moves on regardless of the flag.
void House::SetCurrFacade(int facadeIndex, bool loading) {
    if (facadeIndex < 0 || facadeIndex >= FacadeCount()) return;
    if (loading) {
        // Only the first facade with an open object becomes current while loading.
        if (loadedFacade) return;
        loadedFacade = true;
    }
    currActiveFacadeIndex = facadeIndex;
    currActiveFacade = facades[facadeIndex];
}

// The guard matters because the values are added to houseValue, not assigned: a second pass would
// count every facade twice.
void House::FullyCustomized() {
    if (isCustomized) return;
    isCustomized = true;
    for (auto& ref : facades)
        if (Facade* f = ref.get()) houseValue += f->GetFacadeValue();
}

void House::DeleteHousePrefs() {
    for (auto& ref : facades)
        if (Facade* f = ref.get()) f->DeleteCustomizationPrefs();
}

// Completeness is judged on the last facade alone, while the sum runs over all of them. With three
// customizations per object, stored choices 1 and 0 on a two-object last facade make it complete;
// a stored 3 is out of range, leaves that object open and brings the result to 0. A last facade
// that is null or has no objects also gives 0.
float House::StoredValue(int id) const {
    engine::PrefStore* store = engine::PrefStore::Current();
    float value = 0;
    bool complete = false;
    for (int f = 0; f < FacadeCount(); ++f) {
        const Facade* facade = facades[f].get();
        if (!facade) continue;
        // As Facade::LoadCustomizations: the choices up to the first open or refused one count.
        bool open = false;
        for (int o = 0; o < facade->ObjectCount(); ++o) {
            const CustomizableObject* obj = facade->GetObject(o);
            // The default of -1 makes a missing key read as no choice. Once one object is open,
            // the later ones of that facade are not looked up at all.
            const int v = open || !store ? -1 : store->GetInt(PlayerPrefKeys::CustomizationKey(id, f, o), -1);
            const bool chosen = !open && obj && v >= 0 && v < obj->CustomizationCount();
            open = open || !chosen;
            // An object without an accepted choice counts with the customization it currently has
            // on the template, if there is one.
            const auto c = !obj ? nullptr : chosen ? obj->customizations[v] : obj->GetCurrentCustomization();
            if (c) value += static_cast<float>(c->Value);
        }
        if (f + 1 == FacadeCount()) complete = facade->ObjectCount() > 0 && !open;
    }
    return complete ? value : 0.f;
}

void House::DeleteStoredPrefs(int id) const {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) return;
    for (int f = 0; f < FacadeCount(); ++f)
        if (const Facade* facade = facades[f].get())
            for (int o = 0; o < facade->ObjectCount(); ++o)
                store->DeleteKey(PlayerPrefKeys::CustomizationKey(id, f, o));
}

Facade* House::GetFacade(int facadeIndex) const {
    if (facadeIndex < 0 || facadeIndex >= FacadeCount()) return nullptr;
    return facades[facadeIndex].get();
}

// Without the null test, a null argument would match the first empty entry of the list.
int House::GetFacadeIndex(const Facade* facade) const {
    if (!facade) return -1;
    for (int i = 0; i < FacadeCount(); ++i)
        if (facades[i].get() == facade) return i;
    return -1;
}

// Empty entries stay in the result as null, so its indices match those of the facade list.
std::vector<Facade*> House::GetFacades() const {
    std::vector<Facade*> out;
    out.reserve(facades.size());
    for (auto& ref : facades) out.push_back(ref.get());
    return out;
}

std::string House::GetName() const {
    const std::string& name = gameObject().name();
    // A shorter name is returned whole, because the unsigned subtraction below would wrap around.
    if (name.size() < kCopySuffixLength) return name;
    return name.substr(0, name.size() - kCopySuffixLength);
}

// The callback runs at the end of either path. Facade 0 skips the camera and the turn; for the
// others the camera is sent to its default view first, so the house is framed whole while it
// moves.
engine::FrameRoutine House::C_RotateHouse(int targetIndex, std::function<void()> onRotationComplete) {
    // Facade 0 faces the camera from the moment the template is created.
    if (targetIndex == 0) {
        // Waiting one frame keeps the callback from running inside the call that started the
        // routine.
        co_await engine::NextFrame{};
        if (onRotationComplete) onRotationComplete();
        co_return;
    }

    if (MainCameraController* cam = MainCameraController::Instance.get())
        cam->StartRoutine(cam->SwitchingToPaintView(/*defaultView=*/true, kWholeHouseFramingSeconds,
                                                    /*showLoading=*/false, 0.f, nullptr));

    Facade* target = GetFacade(targetIndex);
    const engine::Quat targetRotation =
        engine::Euler(target ? target->GetTargetBuildingRotation() : engine::Vec3(0));
    // The pause is skipped when the house already faces the right way, though the timed phase
    // below still runs its full length between equal rotations.
    if (!engine::SameRotation(transform().rotation(), targetRotation))
        co_await ZUtilities::Yielders::GetWaitForSeconds(kWaitBeforeTurning);

    // Read after the pause, so the turn starts from wherever the house stands by then.
    const engine::Quat startRotation = transform().rotation();
    for (auto phase = engine::TimedPhase::Begin(facadeTransitionDuration); phase.Running();
         co_await engine::NextFrame{})
        transform().SetRotation(engine::Slerp(startRotation, targetRotation, phase.Progress()));  // clamps
    // The loop's last step can stop short of full progress, so the exact rotation is set once
    // more.
    transform().SetRotation(targetRotation);
    co_await engine::NextFrame{};
    if (onRotationComplete) onRotationComplete();
}

// Handles are checked anew in every loop, since a decoration may disappear during the waits.
engine::FrameRoutine House::C_SpawningStaticObjects() {
    for (auto& ref : spawnedStaticObjectsByScale) {
        if (engine::Transform* t = ref.get()) {
            // Scaled to zero before being activated, so no decoration shows at full size ahead of
            // its pop-in.
            t->localScale = engine::Vec3(0, 0, 0);
            t->gameObject().SetActive(true);
        }
    }
    co_await ZUtilities::Yielders::GetWaitForSeconds(kStaticPopInDelay);

    for (auto phase = engine::TimedPhase::Begin(kStaticPopInDuration); phase.Running();
         co_await engine::NextFrame{}) {
        const float progress = phase.Progress();  // Lerp clamps
        for (auto& ref : spawnedStaticObjectsByScale)
            if (engine::Transform* t = ref.get())
                t->localScale = engine::Lerp(engine::Vec3(0, 0, 0), engine::Vec3(1, 1, 1), progress);
    }
    for (auto& ref : spawnedStaticObjectsByScale)
        if (engine::Transform* t = ref.get()) t->localScale = engine::Vec3(1, 1, 1);
    // The report waits for the delay and the pop-in, about 1 + 0.35 seconds, even when the house
    // has no decorations.
    if (LevelFlow* level = LevelFlow::Instance.get()) level->ReportHouseActivated();
}

void House::Reflect(engine::TypeBuilder<House>& t) {
    t.Field("facades", &House::facades)
        .Field("spawnedStaticObjectsByScale", &House::spawnedStaticObjectsByScale)
        .Field("upgrades", &House::upgrades)
        .Field("facadeTransitionDuration", &House::facadeTransitionDuration)
        .Operation("Initialize", &House::Initialize)
        .Operation("SpawnWithAnimation", &House::SpawnWithAnimation)
        .Operation("ActivateNextFacade", &House::ActivateNextFacade)
        .Operation("SetCurrFacade", &House::SetCurrFacade)
        .Operation("FullyCustomized", &House::FullyCustomized)
        .Operation("DeleteHousePrefs", &House::DeleteHousePrefs)
        .Operation("SetHouseValue", &House::SetHouseValue);
}

TINTTOWN_COMPONENT(House);
