// Sounds: 22050 Hz, mono, 16-bit PCM WAV. Short effects are sums of decaying sine notes or
// filtered hashed noise; the music is a loop whose note tails wrap around its end, so that
// playing it on repeat has no seam.
#include <cstring>

#include "tools/content/content.h"

namespace content {
namespace {

constexpr int kRate = 22050;
using Samples = std::vector<float>;

std::vector<uint8_t> Wav(const Samples& samples) {
    std::vector<uint8_t> out;
    auto bytes = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    // Little-endian fields, written byte by byte so the file is the same on any host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    bytes("RIFF", 4), u32(36 + dataBytes), bytes("WAVE", 4);
    bytes("fmt ", 4), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    bytes("data", 4), u32(dataBytes);
    for (float s : samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32000))));
    return out;
}

struct Note {
    float start, length, freq, gain;
};

// Sine notes with a few harmonics, a 5 ms attack and an exponential decay.
Samples Synth(float seconds, const std::vector<Note>& notes, float decay, float brightness) {
    Samples s(size_t(seconds * kRate), 0.f);
    for (const Note& n : notes) {
        size_t from = size_t(n.start * kRate), count = size_t(n.length * kRate);
        for (size_t i = 0; i < count && from + i < s.size(); ++i) {
            float t = float(i) / kRate;
            float env =
                std::min(1.f, t / 0.005f) * std::exp(-t * decay) * std::min(1.f, (n.length - t) / 0.01f);
            float w = std::sin(2 * kPi * n.freq * t) + brightness * 0.5f * std::sin(4 * kPi * n.freq * t) +
                      brightness * 0.25f * std::sin(6 * kPi * n.freq * t);
            s[from + i] += n.gain * env * w;
        }
    }
    return s;
}

Samples Tap() {
    return Synth(0.08f, {{0, 0.08f, 1400, 0.5f}}, 60, 0.3f);
}
Samples Pop() {
    Samples s(size_t(0.12f * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, f = 300 + 900 * t / 0.12f;
        s[i] = 0.45f * std::sin(2 * kPi * f * t) * std::exp(-t * 30) * std::min(1.f, t / 0.003f);
    }
    return s;
}
Samples CoinSound() {
    return Synth(0.22f, {{0, 0.07f, 988, 0.35f}, {0.06f, 0.16f, 1319, 0.35f}}, 18, 0.6f);
}
Samples Buy() {
    return Synth(0.42f, {{0, 0.12f, 784, 0.3f}, {0.09f, 0.33f, 1175, 0.3f}, {0.09f, 0.33f, 1568, 0.12f}}, 9,
                 0.5f);
}
Samples LevelComplete() {
    return Synth(1.1f,
                 {{0, 0.3f, 523, 0.28f},
                  {0.15f, 0.3f, 659, 0.28f},
                  {0.3f, 0.3f, 784, 0.28f},
                  {0.45f, 0.65f, 1047, 0.3f},
                  {0.45f, 0.65f, 784, 0.15f}},
                 4, 0.4f);
}
Samples Whoosh() {
    Samples s(size_t(0.35f * kRate));
    float lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, env = std::sin(kPi * t / 0.35f);
        float white = Hash(int(i), 7, 13) * 2 - 1;
        lp += (white - lp) * (0.05f + 0.25f * env);  // the filter opens towards the middle
        s[i] = 0.5f * env * lp;
    }
    return s;
}

// A metallic clink: inharmonic partials that die fast, the higher ones faster.
void AddClink(Samples& s, float start, float freq, float gain) {
    const float ratios[4] = {1.f, 1.51f, 2.26f, 3.14f}, decays[4] = {22, 30, 40, 55},
                gains[4] = {1, 0.6f, 0.4f, 0.25f};
    size_t from = size_t(start * kRate);
    for (size_t i = 0; from + i < s.size(); ++i) {
        float t = float(i) / kRate, attack = std::min(1.f, t / 0.002f), v = 0;
        for (int p = 0; p < 4; ++p)
            v += gains[p] * std::exp(-t * decays[p]) * std::sin(2 * kPi * freq * ratios[p] * t);
        s[from + i] += gain * attack * v;
    }
}

// One coin appears: a quick bright blip that rises a fifth.
Samples CoinShow() {
    Samples s(size_t(0.1f * kRate));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, f = t < 0.035f ? 1760 : 2637;
        phase += 2 * kPi * f / kRate;
        s[i] = 0.32f * std::min(1.f, t / 0.003f) * std::exp(-t * 28) *
               (std::sin(phase) + 0.3f * std::sin(2 * phase));
    }
    return s;
}
// Coins set off towards the bar: a short airy swish with a faint rising glide.
Samples CoinFly() {
    const float length = 0.28f;
    Samples s(size_t(length * kRate));
    float lp = 0, band = 0, phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, u = t / length, env = std::sin(kPi * u) * (1 - 0.5f * u);
        float white = Hash(int(i), 11, 90) * 2 - 1;
        lp += (white - lp) * (0.2f + 0.5f * u);
        band += (lp - band) * 0.08f;  // a gentle high-pass: the swish keeps only its air
        phase += 2 * kPi * (900 + 1400 * u) / kRate;
        s[i] = env * (0.45f * (lp - band) + 0.06f * std::sin(phase));
    }
    return s;
}
// A coin lands in the bar.
Samples CoinHit() {
    Samples s(size_t(0.2f * kRate), 0.f);
    AddClink(s, 0, 2093, 0.3f);
    return s;
}
// A house upgrade: a rising arpeggio with a shimmer on top.
Samples Upgrade() {
    Samples s = Synth(0.9f,
                      {{0, 0.25f, 523, 0.22f},
                       {0.08f, 0.25f, 659, 0.22f},
                       {0.16f, 0.25f, 784, 0.22f},
                       {0.24f, 0.3f, 1047, 0.24f},
                       {0.32f, 0.58f, 1319, 0.24f},
                       {0.32f, 0.58f, 1568, 0.1f}},
                      5, 0.5f);
    for (int k = 0; k < 6; ++k) AddClink(s, 0.34f + 0.07f * k, 3136 + 220 * k, 0.05f);
    return s;
}
// A vault collected: a cascade of clinks, each a little higher.
Samples Collect() {
    Samples s(size_t(0.62f * kRate), 0.f);
    for (int k = 0; k < 6; ++k) AddClink(s, 0.065f * k, 1568 * std::pow(1.0595f, float(2 * k)), 0.2f);
    return s;
}

// A house rises on its lot: a low swell that glides up an octave under a soft rumble.
Samples Rise() {
    const float length = 1.2f;
    Samples s(size_t(length * kRate));
    float phase = 0, lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate, u = t / length;
        float env = std::min(1.f, t / 0.15f) * (1 - u) * (1 - u);
        phase += 2 * kPi * (110 + 110 * u * u) / kRate;
        lp += (Hash(int(i), 17, 3) * 2 - 1 - lp) * 0.03f;
        s[i] = env * (0.4f * std::sin(phase) + 0.2f * std::sin(2 * phase) + 0.5f * lp);
    }
    return s;
}

// Effects are mixed over the music at the volumes the game plays them with: each is brought to
// the same peak, so how loud it sounds is set by that volume and the music's, not by how its
// synthesis happened to come out.
constexpr float kEffectPeak = 0.9f;
Samples Loud(Samples s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : s) v *= kEffectPeak / peak;
    return s;
}

// ---- Music ----

// 8 bars of 4 beats at 140 beats a minute: 9450 samples a beat exactly, 13.7 s in all.
constexpr int kBeat = kRate * 60 / 140;
constexpr int kBeats = 32;

float Midi(int note) {
    return 440.f * std::pow(2.f, (note - 69) / 12.f);
}

// Adds a plucked note starting at `beat` that may run past the end: its tail wraps to the start.
void Pluck(Samples& loop, float beat, float beats, int note, float gain, float decay, float bright) {
    const float f = Midi(note);
    const size_t from = size_t(beat * kBeat), count = size_t(beats * kBeat);
    const float length = float(count) / kRate;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kRate;
        float env = std::min(1.f, t / 0.006f) * std::exp(-t * decay) * std::min(1.f, (length - t) / 0.03f);
        float w = std::sin(2 * kPi * f * t) + bright * 0.45f * std::sin(4 * kPi * f * t) +
                  bright * 0.2f * std::sin(6 * kPi * f * t);
        loop[(from + i) % loop.size()] += gain * env * w;
    }
}

// A soft off-beat shaker from hashed noise.
void Shaker(Samples& loop, float beat, float gain, int seed) {
    const size_t from = size_t(beat * kBeat), count = size_t(0.06f * kRate);
    float lp = 0;
    for (size_t i = 0; i < count; ++i) {
        float t = float(i) / kRate, white = Hash(int(i), seed, 91) * 2 - 1;
        lp += (white - lp) * 0.5f;
        loop[(from + i) % loop.size()] += gain * (white - lp) * std::exp(-t * 60);
    }
}

Samples Music() {
    Samples loop(size_t(kBeats) * kBeat, 0.f);
    // C - Am - F - G, two bars each; chord tones as MIDI notes.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {36, 33, 41, 43};
    for (int bar = 0; bar < 8; ++bar) {
        const int c = bar / 2;
        const float b0 = float(bar * 4);
        // Bass on beats 1 and 3, the fifth on the and of 4.
        Pluck(loop, b0, 1.8f, roots[c], 0.22f, 3.5f, 0.6f);
        Pluck(loop, b0 + 2, 1.8f, roots[c], 0.18f, 3.5f, 0.6f);
        Pluck(loop, b0 + 3.5f, 0.5f, roots[c] + 7, 0.12f, 5, 0.6f);
        // Broken chord on eighths.
        for (int e = 0; e < 8; ++e) {
            const int tone = chords[c][(e * 2 + (e / 4)) % 3] + (e % 4 == 3 ? 12 : 0);
            Pluck(loop, b0 + e * 0.5f, 0.9f, tone, 0.055f, 6, 0.35f);
        }
        for (int e = 0; e < 4; ++e) Shaker(loop, b0 + e + 0.5f, 0.05f, bar * 4 + e);
    }
    // The tune: two four-bar phrases on the C major pentatonic, the second answering the first.
    struct Step {
        float beat, beats;
        int note;
    };
    const Step tune[] = {{0, 1, 76},     {1, 0.5f, 79},     {1.5f, 0.5f, 76},  {2, 1, 74},  {3, 1, 72},
                         {4, 1.5f, 69},  {5.5f, 0.5f, 72},  {6, 2, 76},        {8, 1, 77},  {9, 1, 76},
                         {10, 1, 72},    {11, 1, 69},       {12, 1, 67},       {13, 1, 71}, {14, 2, 74},
                         {16, 1, 76},    {17, 0.5f, 79},    {17.5f, 0.5f, 81}, {18, 1, 79}, {19, 1, 76},
                         {20, 1.5f, 72}, {21.5f, 0.5f, 74}, {22, 2, 76},       {24, 1, 77}, {25, 1, 76},
                         {26, 1, 74},    {27, 1, 72},       {28, 1, 74},       {29, 1, 71}, {30, 2, 72}};
    for (const Step& n : tune) Pluck(loop, n.beat, n.beats + 0.4f, n.note, 0.12f, 2.2f, 0.5f);
    // Leave headroom: the game mixes effects over the music.
    float peak = 0;
    for (float v : loop) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : loop) v *= 0.6f / peak;
    return loop;
}

}  // namespace

void AddSounds(std::vector<ContentFile>& files) {
    const std::vector<std::pair<std::string, std::function<Samples()>>> sounds = {
        {"Tap", Tap},
        {"Pop", Pop},
        {"Coin", CoinSound},
        {"Buy", Buy},
        {"LevelComplete", LevelComplete},
        {"Whoosh", Whoosh},
        {"CoinShow", CoinShow},
        {"CoinFly", CoinFly},
        {"CoinHit", CoinHit},
        {"Upgrade", Upgrade},
        {"Collect", Collect},
        {"Rise", Rise},
    };
    for (const auto& [name, make] : sounds)
        files.push_back({"Sounds/" + name + ".wav", [make = make] { return Wav(Loud(make())); }});
    files.push_back({"Sounds/Music.wav", [] { return Wav(Music()); }});
}

}  // namespace content
