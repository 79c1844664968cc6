/*
 * Shows how far the player has come on a facade: a tick per object, a facade counter and the value
 * of the choices made. Level events, the return to the paint view and a changed selection noticed
 * in LateUpdate lead to Refresh, which rebuilds the strip from the house, its facades and their
 * objects. Between refreshes it remembers which house and facade it shows, which object was
 * waiting and whether the city is on screen.
 */
#include "game/makeover/facade_progress_strip.h"

#include <algorithm>

#include "game/camera/main_camera_controller.h"
#include "game/makeover/customizable_object.h"
#include "game/makeover/facade.h"
#include "game/makeover/house.h"
#include "game/makeover/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

// Turns the zero-based index into a count for the player: index 0 with 4 facades reads "Facade 1
// of 4".
std::string FacadeProgressStrip::FacadeLabel(int facadeIndex, int facadeCount) {
    return "Facade " + engine::ToText(facadeIndex + 1) + " of " + engine::ToText(facadeCount);
}

std::string FacadeProgressStrip::ValueLabel(int value) {
    return engine::ToText(value);
}

// Sums over the whole house, not just the facade shown. Unlike Facade::GetFacadeValue it leaves
// out objects not yet customized: two customized ones worth 40 and 25 beside a first preview worth
// 60 give 65. The test of f in the inner loop skips empty facade entries.
int FacadeProgressStrip::ValueSoFar(const House& house) {
    int value = 0;
    for (Facade* f : house.GetFacades())
        for (int i = 0; f && i < f->ObjectCount(); ++i)
            if (CustomizableObject* o = f->GetObject(i); o && o->IsCustomized())
                if (auto c = o->GetCurrentCustomization()) value += c->Value;
    return value;
}

void FacadeProgressStrip::Start() {
    LevelManager* level = LevelManager::Instance.get();
    if (!level) return engine::Fail(*this, "no LevelManager to follow");
    // The listeners hold a checked handle instead of a plain pointer, so a callback that arrives
    // after the strip is gone finds null and does nothing.
    engine::Ref<FacadeProgressStrip> self(this);
    auto refresh = [self] {
        if (FacadeProgressStrip* s = self.get()) s->Refresh();
    };
    listeners.Add(level->HouseActivated.AddListener(refresh));
    // Only this event gives shownFacade an index; completion merely redraws, which keeps the
    // finished facade in view.
    listeners.Add(level->FacadeActivated.AddListener([self](int facadeIndex) {
        if (FacadeProgressStrip* s = self.get()) {
            s->shownFacade = facadeIndex;
            s->Refresh();
        }
    }));
    listeners.Add(level->FacadeCompleted.AddListener([refresh](int) { refresh(); }));
    listeners.Add(level->CustomizationPurchased.AddListener([refresh](int) { refresh(); }));
    // The camera controller is optional. Without one, inCity keeps its starting value.
    if (MainCameraController* cam = MainCameraController::Instance.get()) {
        listeners.Add(cam->OnCityShow.AddListener([self] {
            if (FacadeProgressStrip* s = self.get()) {
                s->inCity = true;
                s->ShowStrip(false);
            }
        }));
        listeners.Add(cam->OnPaintViewShow.AddListener([self] {
            if (FacadeProgressStrip* s = self.get()) {
                s->inCity = false;
                s->Refresh();
            }
        }));
    }
    // Draws the present state once, since events raised before the listeners were added have been
    // missed.
    Refresh();
}

// None of the level events listened to above reports a change of selection, so it is compared here
// every frame. Keeping an id instead of a pointer means a destroyed object is never touched.
void FacadeProgressStrip::LateUpdate() {
    LevelManager* level = LevelManager::Instance.get();
    CustomizableObject* waiting = level ? level->GetCurrentSelectedObject() : nullptr;
    const engine::ObjectId id = waiting ? waiting->id() : engine::ObjectId{};
    if (id != lastWaiting) Refresh();
}

void FacadeProgressStrip::ShowStrip(bool visible) {
    if (engine::GameObject* go = stripGO.get(); go && go->activeSelf() != visible) go->SetActive(visible);
}

// Works out all tick states first and paints them afterwards. The remembered waiting object is
// cleared up front and set again only when there is a facade to show.
void FacadeProgressStrip::Refresh() {
    ticks.clear();
    lastWaiting = {};
    LevelManager* level = LevelManager::Instance.get();
    House* house = level ? level->GetCurrentHouse() : nullptr;
    if (!house || house->FacadeCount() < 1 || inCity) {
        ShowStrip(false);
        return;
    }
    // A new house starts from its current facade. While the house turns, the finished facade
    // stays on the strip, all ticked, until the next one activates; a complete house shows its last.
    if (house->id() != shownHouse) {
        shownHouse = house->id();
        shownFacade = -1;
    }
    // The facade that last activated wins; before any has, the house's own current index is used.
    int index = shownFacade >= 0 ? shownFacade : house->GetCurrFacadeIndex();
    if (house->IsCustomized()) index = house->FacadeCount() - 1;
    // The early return guarantees at least one facade, so the upper bound cannot fall below the
    // lower one, which std::clamp requires. Of 4 facades, index 4 becomes 3.
    index = std::clamp(index, 0, house->FacadeCount() - 1);
    Facade* facade = house->GetFacade(index);
    CustomizableObject* waiting = level->GetCurrentSelectedObject();
    lastWaiting = waiting ? waiting->id() : engine::ObjectId{};
    const int objects = facade ? facade->ObjectCount() : 0;
    for (int i = 0; i < objects; ++i) {
        CustomizableObject* obj = facade->GetObject(i);
        // Done is tested first, so an object that is customized but still selected shows as done.
        // With 4 objects, the first two customized and the third waiting, the ticks are Done,
        // Done, Current, Open.
        ticks.push_back(obj && obj->IsCustomized() ? Tick::Done
                        : (obj && obj == waiting)  ? Tick::Current
                                                   : Tick::Open);
    }
    // Objects beyond the number of images get no tick. With 5 images and 7 objects the first 5 are
    // still painted and the shortage is logged.
    if (objects > static_cast<int>(tickIMGS.size()))
        engine::Log::Error(engine::ErrorPrefix(*this) +
                           engine::Format("shows {0} of the {1} objects of facade {2}",
                                          {engine::ToText(int(tickIMGS.size())), engine::ToText(objects),
                                           engine::ToText(index)}));
    // Runs over the images and not the ticks, so leftovers from a facade with more objects are
    // switched off: with 5 images and 3 objects, images 3 and 4 go inactive.
    for (size_t i = 0; i < tickIMGS.size(); ++i) {
        engine::Image* img = tickIMGS[i].get();
        if (!img) continue;
        const bool used = i < ticks.size();
        if (img->gameObject().activeSelf() != used) img->gameObject().SetActive(used);
        if (!used) continue;
        switch (ticks[i]) {
            case Tick::Done:
                img->sprite = doneSprite;
                img->color = doneColor;
                break;
            case Tick::Current:
                img->sprite = openSprite;
                img->color = currentColor;
                break;
            case Tick::Open:
                img->sprite = openSprite;
                img->color = openColor;
                break;
        }
    }
    // Both labels are optional; the strip still shows its ticks without them.
    if (engine::Text* label = facadeTXT.get()) label->text = FacadeLabel(index, house->FacadeCount());
    if (engine::Text* label = valueTXT.get()) label->text = ValueLabel(ValueSoFar(*house));
    // Shown last, once ticks and labels hold their new values.
    ShowStrip(true);
}

void FacadeProgressStrip::Reflect(engine::TypeBuilder<FacadeProgressStrip>& t) {
    t.Field("tickIMGS", &FacadeProgressStrip::tickIMGS)
        .Field("facadeTXT", &FacadeProgressStrip::facadeTXT)
        .Field("valueTXT", &FacadeProgressStrip::valueTXT)
        .Field("stripGO", &FacadeProgressStrip::stripGO)
        .Field("doneSprite", &FacadeProgressStrip::doneSprite)
        .Field("openSprite", &FacadeProgressStrip::openSprite)
        .Field("doneColor", &FacadeProgressStrip::doneColor)
        .Field("currentColor", &FacadeProgressStrip::currentColor)
        .Field("openColor", &FacadeProgressStrip::openColor)
        .Operation("Refresh", &FacadeProgressStrip::Refresh);
}

TINTTOWN_COMPONENT(FacadeProgressStrip);
