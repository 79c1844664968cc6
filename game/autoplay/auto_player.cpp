#include "game/autoplay/auto_player.h"

#include <algorithm>
#include <vector>

#include "casual_kit/consumables/consumables_manager.h"
#include "game/city/city_house.h"
#include "game/makeover/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/core/time.h"
#include "platform/input/input_feed.h"
#include "platform/input/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace {
using engine::Button;

bool IsInside(const engine::GameObject* g, const engine::GameObject* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

engine::Vec2 Centre(const Button& b) {
    auto* rt = b.gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return {-1, -1};
    engine::Rect r = rt->GetWorldRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A button a person could press now: shown, interactable, and on top at its centre.
bool Pressable(const Button& b) {
    if (!b.IsInteractable()) return false;
    engine::Vec2 c = Centre(b);
    // Off the screen (most of a long street's spots) nothing is pressed, and nothing is asked of
    // the hit test, whose cost grows with every spot's canvas.
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(engine::Screen::width()) ||
        c.y > static_cast<float>(engine::Screen::height()))
        return false;
    engine::Graphic* top = engine::EventSystem::RaycastTopmost(c);
    return top && IsInside(&top->gameObject(), &b.gameObject());
}

// The price a slot shows, read from the first number label on the slot.
int PriceOn(const Button& b) {
    for (auto* t : b.gameObject().GetComponentsInChildren<engine::Text>()) {
        if (auto v = engine::ParseInt(t->text)) return *v;
    }
    return INT32_MAX;
}

// The spot a street button belongs to, by the component its call goes to.
CityHouse* SpotOf(const Button& b) {
    const auto& calls = b.onClick.PersistentCalls();
    return calls.empty() ? nullptr : dynamic_cast<CityHouse*>(calls.front().target.get());
}

// The first number of a label such as "12/150"; -1 when there is none.
// An upgrade leaves this many times the dearest painted level in hand: houses alternate and
// the player's picks vary, so the next one may cost more than any so far.
constexpr float kReserveFactor = 1.5f;
// A waiting style gives up on the slot it wanted after this long and takes the cheapest: long
// enough that a wait the economy should never ask for shows in the figures.
constexpr double kGiveUpSeconds = 600.0;
// How long it looks for the street's button before it takes the cheapest slot instead.
constexpr double kCityButtonSeconds = 5.0;

int LeadingNumber(const engine::Text* t) {
    if (!t) return -1;
    int v = -1;
    for (char c : t->text) {
        if (c < '0' || c > '9') break;
        v = (v < 0 ? 0 : v * 10) + (c - '0');
        if (v > 100000000) break;
    }
    return v;
}
}  // namespace

AutoPlayer::AutoPlayer(Settings s) : settings(std::move(s)), rng(settings.seed) {}

void AutoPlayer::Attach(engine::Engine& engine) {
    stepHook = engine.AddPhaseHook(engine::FramePhase::EndOfFrame, [this] { Step(); });
}

void AutoPlayer::Wait() {
    std::uniform_real_distribution<float> d(settings.minWait, std::max(settings.minWait, settings.maxWait));
    nextActionTime = engine::Time::timeAsDouble() + d(rng);
}

void AutoPlayer::Send(const Action& a) {
    if (settings.pointer) return settings.pointer(a.kind, a.x, a.y);
    engine::InputFeed::SetPointer(engine::Vec2(a.x, a.y));
    if (a.kind == Pointer::Down) engine::InputFeed::PressPrimary();
    if (a.kind == Pointer::Up) engine::InputFeed::ReleasePrimary();
}

void AutoPlayer::Tap(Button& b) {
    engine::Vec2 c = Centre(b);
    // Down in one frame and up in the next, as a finger does: a press and release in the same
    // frame would leave the street's drag input holding a press.
    Send({Pointer::Down, c.x, c.y});
    pending.push_back({Pointer::Up, c.x, c.y});
    ++tapCount;
    Wait();
}

void AutoPlayer::Drag(float fromX, float toX, float y, int frames) {
    Send({Pointer::Down, fromX, y});
    for (int i = 1; i < frames; ++i)
        pending.push_back({Pointer::Move, fromX + (toX - fromX) * float(i) / float(frames), y});
    pending.push_back({Pointer::Up, toX, y});
    Wait();
}

bool AutoPlayer::PlayCity(std::vector<Target>& targets) {
    if (!inCity) {
        inCity = true;
        ++visits;
        draggedThisVisit = upgradedThisVisit = collectedAllThisVisit = false;
        collectedThisVisit.clear();
    }
    const Style style = settings.style;
    if (style == Style::Passer) return false;  // straight back to painting
    if (waitingFor >= 0) {
        // Waiting for the price of the slot it wanted: collect as the vaults fill, then go back.
        if (Coins() >= static_cast<float>(waitingFor)) {
            waitingFor = -1;
            return false;
        }
        if (engine::Time::timeAsDouble() - refusedAt > kGiveUpSeconds) {
            waitingFor = -1;
            needCheaper = true;
            return false;
        }
        for (auto& t : targets)
            if (t.operation == "CollectAll") {
                Tap(*t.button);
                return true;
            }
        Wait();
        return true;
    }
    // COLLECT ALL empties every vault of the street, the lots out of view too.
    if (!collectedAllThisVisit)
        for (auto& t : targets)
            if (t.operation == "CollectAll") {
                collectedAllThisVisit = true;
                Tap(*t.button);
                return true;
            }
    for (auto& t : targets) {
        if (t.operation != "CollectHouseVault" || collectedThisVisit.count(t.button)) continue;
        CityHouse* spot = SpotOf(*t.button);
        if (!spot || LeadingNumber(spot->profitText.get()) < 1) continue;
        collectedThisVisit.insert(t.button);
        Tap(*t.button);
        return true;
    }
    const float coins = Coins();
    for (auto& t : targets) {
        if (style == Style::Collector) break;
        const bool every = style == Style::Upgrader;
        if (t.operation != "RequestToUpgradeHouse" || (upgradedThisVisit && !every) || visitForCoins)
            continue;
        CityHouse* spot = SpotOf(*t.button);
        const int cost = spot ? LeadingNumber(spot->upgradeCost.get()) : -1;
        const float reserve = every ? 0.f : kReserveFactor * dearestLevel;
        if (cost < 0 || static_cast<float>(cost) + reserve > coins) continue;
        upgradedThisVisit = true;
        Tap(*t.button);
        return true;
    }
    if (!draggedThisVisit) {
        // One swipe along the street, to the left and at the next visit back to the right: the
        // next lot comes into view, then the houses before it again (whose vaults pay when the
        // player runs short in the middle of a level).
        draggedThisVisit = true;
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        if (dragLeft)
            Drag(w * 0.7f, w * 0.3f, h * 0.55f, 20);
        else
            Drag(w * 0.3f, w * 0.7f, h * 0.55f, 20);
        dragLeft = !dragLeft;
        return true;
    }
    return false;
}

float AutoPlayer::Coins() {
    // Looked at every frame: a tree without the coins consumable has already said so once, and a
    // balance asked for by id would say it again each frame.
    auto& m = ZCasualGameKit::ConsumablesManager::Instance;
    const auto* coins = m ? m->Find(LevelManager::kCoinsId) : nullptr;
    return coins ? coins->Units() : 0.f;
}

void AutoPlayer::Account(float coins) {
    if (!figuresStarted) {
        figuresStarted = true;
        figures.coinsBefore = coins;
        return;
    }
    const float change = coins - lastCoins;
    if (!inCity) {
        // Away from the street the balance moves by purchases and by the house reward, which
        // the game pays in the frame of the level's last purchase: the price of the purchase
        // tapped is spent, the rest of the change rewarded.
        if (change != 0 && pendingPrice > 0) Confirm();
        figures.rewarded += change;
    } else if (change < 0) {
        figures.upgrades -= change;
    } else if (change > 0) {
        figures.collected += change;
    }
}

void AutoPlayer::Confirm() {
    const auto price = static_cast<float>(pendingPrice);
    figures.spent += price;
    figures.rewarded += price;  // the balance's change took it off
    spentThisLevel += price;
    if (refusedAt >= 0) {
        const double waited = engine::Time::timeAsDouble() - refusedAt;
        figures.waitingForCoins += waited;
        figures.longestWait = std::max(figures.longestWait, waited);
    }
    refusedAt = -1;
    pendingPrice = -1;
}

void AutoPlayer::Buy(Button& b) {
    Tap(b);
    pendingPrice = std::max(chosenPrice, 0);
    if (pendingPrice == 0) Confirm();  // a free choice is never refused and moves no coins
}

void AutoPlayer::Step() {
    if (finished()) return;
    // Every change of the balance is accounted to the level under way.
    if (ZCasualGameKit::ConsumablesManager::Instance) {
        const float coins = Coins();
        Account(coins);
        lastCoins = coins;
    }
    if (!pending.empty()) {
        Send(pending.front());
        pending.pop_front();
        return;
    }
    // Between actions the screen is not looked at: a look visits every button of the scene,
    // and a street of a hundred houses has hundreds.
    if (engine::Time::timeAsDouble() < nextActionTime) return;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;

    // Buttons are pressed through the UI, so only the canvases are searched for them, not the
    // street's houses with all their parts.
    std::vector<Button*> buttons;
    static std::vector<engine::Canvas*> canvases;  // reused: a look happens every few frames
    engine::Canvas::CollectActiveCanvases(canvases);
    for (engine::Canvas* c : canvases)
        for (Button* b : c->gameObject().GetComponentsInChildren<Button>()) buttons.push_back(b);
    std::vector<Target> targets;
    for (Button* b : buttons) {
        if (!Pressable(*b)) continue;
        const auto& calls = b->onClick.PersistentCalls();
        if (calls.empty()) continue;
        Target t{b, calls.front().operation, -1};
        if (!calls.front().args.empty())
            if (auto* i = std::get_if<int>(&calls.front().args.front())) t.argument = *i;
        targets.push_back(t);
    }
    auto find = [&](std::string_view op) -> Target* {
        for (auto& t : targets)
            if (t.operation == op) return &t;
        return nullptr;
    };

    // The level-complete screen marks a completed level at the first look that sees it.
    Target* cont = find("ContinueToCity");
    if (cont && !levelCompleteShown) {
        levelCompleteShown = true;
        ++completed;
        if (pendingPrice >= 0) Confirm();  // its price and the reward cancelled out in the balance
        dearestLevel = std::max(dearestLevel, spentThisLevel);
        spentThisLevel = 0;
        const float coins = Coins();
        int level = LevelManager::Instance ? LevelManager::Instance->GetCurrentLevelNumber() - 1 : completed;
        if (settings.report)
            settings.report("level " + engine::ToText(level) + " complete: coins " + engine::ToText(coins) +
                            ", " + engine::ToText(engine::Time::timeAsDouble()) + " s");
        figures.level = level;
        figures.time = engine::Time::timeAsDouble();
        figures.coinsAfter = coins;
        refusedAt = -1;  // the level's last purchase has answered every refusal
        if (settings.onLevel) settings.onLevel(figures);
        figures = LevelFigures{};
        figures.coinsBefore = coins;
        if (finished()) return;
        Wait();
        return;
    }
    if (!cont) levelCompleteShown = false;

    if (cont) return Tap(*cont->button);
    // The welcome-back panel covers the screen until its OK closes it.
    if (Target* welcome = find("Close")) return Tap(*welcome->button);
    if (Target* close = find("Hide")) {
        // The out-of-coins panel: close it and go for the cheapest slot next; refused even that,
        // go and collect on the street.
        pendingPrice = -1;  // the purchase tapped was refused
        if (refusedAt < 0) refusedAt = engine::Time::timeAsDouble();
        if (WaitsForCoins() && chosenPrice > 0) {
            waitingFor = chosenPrice;  // the street pays for it
            return Tap(*close->button);
        }
        broke = triedCheapest;
        triedCheapest = false;
        needCheaper = true;
        return Tap(*close->button);
    }
    if (Target* back = find("LoadPaintView")) {
        if (PlayCity(targets)) return;
        return Tap(*back->button);
    }
    if (inCity) visitForCoins = false;
    inCity = false;
    if (waitingFor >= 0) {
        if (Coins() >= static_cast<float>(waitingFor)) {
            waitingFor = -1;  // the coins are there already: buy
        } else if (Target* city = find("LoadCityView")) {
            visitForCoins = true;
            return Tap(*city->button);
        } else if (engine::Time::timeAsDouble() - refusedAt < kCityButtonSeconds) {
            return Wait();  // the closing panel may still cover the street's button
        } else {
            waitingFor = -1;  // no street to wait on: the cheapest slot then
            needCheaper = true;
        }
    }
    if (broke && settings.style != Style::Passer) {
        if (Target* city = find("LoadCityView")) {
            broke = false;
            visitForCoins = true;
            return Tap(*city->button);
        }
    }
    std::vector<Target*> slots;
    for (auto& t : targets)
        if (t.operation == "SelectCustomization" && t.argument >= 0) slots.push_back(&t);
    Target* buy = find("PurchaseCustomization");
    if (buy && chosenSlot >= 0 && !needCheaper) return Buy(*buy->button);
    if (slots.empty()) {
        if (buy) return Buy(*buy->button);
        return;
    }
    Target* pick;
    if (needCheaper) {
        pick = *std::min_element(slots.begin(), slots.end(), [](Target* a, Target* b) {
            return PriceOn(*a->button) < PriceOn(*b->button);
        });
        if (pick->argument == chosenSlot && buy) {
            needCheaper = false;  // already on the cheapest: try buying it once more
            triedCheapest = true;
            return Buy(*buy->button);
        }
    } else if (WantsDearest()) {
        pick = *std::max_element(slots.begin(), slots.end(), [](Target* a, Target* b) {
            return PriceOn(*a->button) < PriceOn(*b->button);
        });
        if (pick->argument == chosenSlot && buy) return Buy(*buy->button);
    } else {
        std::uniform_int_distribution<size_t> d(0, slots.size() - 1);
        pick = slots[d(rng)];
        if (pick->argument == chosenSlot && buy) return Buy(*buy->button);
    }
    chosenSlot = pick->argument;
    chosenPrice = PriceOn(*pick->button);
    needCheaper = false;
    Tap(*pick->button);
}
