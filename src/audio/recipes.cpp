// The recipes of the game's 49 sound effects. Each row is one tone segment; rows of
// the same effect and layer play one after the other, and layers of an effect are
// summed. What the ids are for:
//   0 blow / digging strike        1 mining ore              2 tile dug, collapse
//   3 claim                        4 gold changes hands      5 built or set
//   6 sold                         7 melee blow              8 arrow
//   9 unit dies or burns          10 foe slain, hand punch  11 lightning
//  12 healing                     13 summoning              14 portal arrival
//  15 warning                     16 hero wave arrives      17 heart struck, alert
//  18 heavy impact                19 gate struck            20 success
//  21 hand picks up               22 hand drops             23 gold comes in
//  24 order or mark set           25 victory                26 defeat
//  27 click                       28 refusal                29 hammering
//  30 explosion                   31 magic                  32 capture, carrying
//  33 freed or tamed              34 slap (second sound)    35 slap
//  36-41 the six babble voices    42 thunder                43 thief steals
//  44 snare                       45 conversion             46 rain ambience
//  47 wind ambience               48 grove ambience
#include "audio/synth.h"

#include <array>

namespace vt {
namespace {

// The arguments land in ToneSegment by position, so their order has to follow the struct's fields;
// seven of the eight are floats, and two swapped ones would still compile. Keep the start
// frequency above zero for every wave, noise included, since the synthesiser divides the end
// frequency by it to get the sweep. The duration becomes a whole number of samples: 0.06 s at
// 48000 Hz gives 2880, and a segment too short for one sample adds nothing.
constexpr ToneSegment tone(Waveform w, float duty, float f0, float f1, float dur, float amp, float decay, float vib) {
  return ToneSegment{w, duty, f0, f1, dur, amp, decay, vib};
}
// The duty is compared with a phase running from 0 to 1, so it has to lie between them for the
// wave to switch at all. With 0.25 at 988 Hz and 48000 samples per second, a period lasts about
// 48.6 samples, of which about 12 sit at +1 and 36 at -1. The two rows of effect 4 share layer 1,
// so they are joined into 2400 + 6720 = 9120 samples, not summed.
constexpr ToneSegment square(float duty, float f0, float f1, float dur, float amp, float decay, float vib) {
  return tone(Waveform::Square, duty, f0, f1, dur, amp, decay, vib);
}
// The duty is passed as 0 because the triangle formula does not read it. A sweep moves by a
// constant ratio, not a constant step: the second layer of effect 2 falls from 110 to 45 Hz and
// passes sqrt(110 * 45), about 70 Hz, halfway, not 77.5. Its decay of 12 per second over 0.25 s
// leaves exp(-3), about 0.05, so the amplitude of 0.6 has dropped to about 0.03 at the end.
constexpr ToneSegment triangle(float f0, float f1, float dur, float amp, float decay, float vib) {
  return tone(Waveform::Triangle, 0.0f, f0, f1, dur, amp, decay, vib);
}
// Vibrato is a fraction of the current frequency, not a number of hertz. In effect 14 a depth of
// 0.08 lets the pitch swing 8 percent either way, from 828 to 972 Hz around 900, while the sweep
// moves that centre down to 260. Layers add without scaling, so their amplitudes have to be chosen
// together: the two saws of effect 16 can reach 0.22 + 0.16 = 0.38.
constexpr ToneSegment saw(float f0, float f1, float dur, float amp, float decay, float vib) {
  return tone(Waveform::Saw, 0.0f, f0, f1, dur, amp, decay, vib);
}
// For noise the frequency says how often a new random level is drawn: 3000 Hz at 48000 samples per
// second holds each level for about 16 samples. A negative decay makes a swell: effect 46 starts
// at 0.04 with -6 for 0.3 s, and 0.04 * exp(1.8) is about 0.24, the amplitude of the row after it,
// so the levels meet. An amplitude of 0 works as a delay: the first row in layer 3 of effect 42
// puts 0.35 s of silence ahead of the next.
constexpr ToneSegment noise(float f0, float f1, float dur, float amp, float decay, float vib) {
  return tone(Waveform::Noise, 0.0f, f0, f1, dur, amp, decay, vib);
}
// A run of rows makes a melody: the four notes of effect 12 take 0.07 s each, 3360 samples at
// 48000 Hz, and last 13440 in all. The decay counts from the start of each row, so every note sets
// out again from 0.45 and has fallen to exp(-0.42), about 0.66 of that, near its end, where the
// release ramp takes over.
constexpr ToneSegment sine(float f0, float f1, float dur, float amp, float decay, float vib) {
  return tone(Waveform::Sine, 0.0f, f0, f1, dur, amp, decay, vib);
}

// {id, layer, noise seed, segment}; square(duty, start Hz, end Hz, seconds,
// amplitude, decay per second, vibrato depth), the other waves without the duty.
constexpr std::array RECIPE_ROWS = std::to_array<SoundRecipeRow>({
    {0, 1, 1, noise(3000.0f, 1500.0f, 0.06f, 0.35f, 40.0f, 0.0f)},
    {0, 2, 2, triangle(140.0f, 70.0f, 0.08f, 0.5f, 30.0f, 0.0f)},
    {1, 1, 3, square(0.25f, 1568.0f, 2093.0f, 0.07f, 0.22f, 25.0f, 0.0f)},
    {1, 2, 4, noise(6000.0f, 6000.0f, 0.02f, 0.2f, 80.0f, 0.0f)},
    {2, 1, 5, noise(2500.0f, 400.0f, 0.3f, 0.4f, 9.0f, 0.0f)},
    {2, 2, 6, triangle(110.0f, 45.0f, 0.25f, 0.6f, 12.0f, 0.0f)},
    {3, 1, 7, square(0.5f, 440.0f, 660.0f, 0.07f, 0.12f, 20.0f, 0.0f)},
    {4, 1, 8, square(0.25f, 988.0f, 988.0f, 0.05f, 0.22f, 8.0f, 0.0f)},
    {4, 1, 8, square(0.25f, 1319.0f, 1319.0f, 0.14f, 0.22f, 14.0f, 0.0f)},
    {5, 1, 9, triangle(220.0f, 80.0f, 0.14f, 0.6f, 15.0f, 0.0f)},
    {5, 2, 10, noise(1800.0f, 900.0f, 0.08f, 0.25f, 30.0f, 0.0f)},
    {6, 1, 11, square(0.25f, 1319.0f, 1319.0f, 0.05f, 0.2f, 8.0f, 0.0f)},
    {6, 1, 11, square(0.25f, 988.0f, 988.0f, 0.12f, 0.2f, 14.0f, 0.0f)},
    {7, 1, 12, noise(4000.0f, 2000.0f, 0.07f, 0.4f, 35.0f, 0.0f)},
    {7, 2, 13, triangle(200.0f, 90.0f, 0.08f, 0.5f, 30.0f, 0.0f)},
    {8, 1, 14, square(0.125f, 900.0f, 300.0f, 0.13f, 0.25f, 12.0f, 0.0f)},
    {9, 1, 15, square(0.5f, 420.0f, 70.0f, 0.4f, 0.3f, 5.0f, 0.04f)},
    {10, 1, 16, noise(2000.0f, 300.0f, 0.3f, 0.3f, 8.0f, 0.0f)},
    {10, 2, 17, triangle(330.0f, 60.0f, 0.35f, 0.5f, 6.0f, 0.0f)},
    {11, 1, 18, noise(9000.0f, 2000.0f, 0.55f, 0.6f, 5.0f, 0.0f)},
    {11, 2, 19, triangle(80.0f, 40.0f, 0.6f, 0.6f, 4.0f, 0.0f)},
    {12, 1, 20, sine(523.0f, 523.0f, 0.07f, 0.45f, 6.0f, 0.0f)},
    {12, 1, 20, sine(659.0f, 659.0f, 0.07f, 0.45f, 6.0f, 0.0f)},
    {12, 1, 20, sine(784.0f, 784.0f, 0.07f, 0.45f, 6.0f, 0.0f)},
    {12, 1, 20, sine(1047.0f, 1047.0f, 0.07f, 0.45f, 6.0f, 0.0f)},
    {13, 1, 21, square(0.25f, 300.0f, 900.0f, 0.45f, 0.22f, 2.0f, 0.06f)},
    {14, 1, 22, saw(900.0f, 260.0f, 0.45f, 0.2f, 3.0f, 0.08f)},
    {15, 1, 23, square(0.5f, 660.0f, 660.0f, 0.13f, 0.2f, 0.0f, 0.0f)},
    {15, 1, 23, square(0.5f, 880.0f, 880.0f, 0.13f, 0.2f, 0.0f, 0.0f)},
    {15, 1, 23, square(0.5f, 660.0f, 660.0f, 0.13f, 0.2f, 0.0f, 0.0f)},
    {15, 1, 23, square(0.5f, 880.0f, 880.0f, 0.13f, 0.2f, 0.0f, 0.0f)},
    {16, 1, 24, saw(220.0f, 220.0f, 0.7f, 0.22f, 2.0f, 0.0f)},
    {16, 2, 25, saw(330.0f, 330.0f, 0.7f, 0.16f, 2.0f, 0.0f)},
    {17, 1, 26, triangle(95.0f, 40.0f, 0.22f, 0.7f, 10.0f, 0.0f)},
    {17, 2, 27, noise(1200.0f, 600.0f, 0.12f, 0.25f, 25.0f, 0.0f)},
    {18, 1, 28, square(0.5f, 310.0f, 290.0f, 0.1f, 0.15f, 25.0f, 0.0f)},
    {18, 2, 29, square(0.5f, 465.0f, 440.0f, 0.1f, 0.12f, 25.0f, 0.0f)},
    {18, 3, 30, noise(5000.0f, 3000.0f, 0.05f, 0.2f, 50.0f, 0.0f)},
    {19, 1, 31, saw(440.0f, 440.0f, 0.25f, 0.22f, 1.0f, 0.0f)},
    {19, 1, 31, saw(330.0f, 330.0f, 0.5f, 0.22f, 2.0f, 0.0f)},
    {20, 1, 32, square(0.25f, 523.0f, 523.0f, 0.05f, 0.2f, 6.0f, 0.0f)},
    {20, 1, 32, square(0.25f, 659.0f, 659.0f, 0.05f, 0.2f, 6.0f, 0.0f)},
    {20, 1, 32, square(0.25f, 784.0f, 784.0f, 0.05f, 0.2f, 6.0f, 0.0f)},
    {20, 1, 32, square(0.25f, 1047.0f, 1047.0f, 0.05f, 0.2f, 6.0f, 0.0f)},
    {20, 1, 32, square(0.25f, 1319.0f, 1319.0f, 0.05f, 0.2f, 6.0f, 0.0f)},
    {21, 1, 33, triangle(300.0f, 600.0f, 0.06f, 0.4f, 10.0f, 0.0f)},
    {22, 1, 34, triangle(600.0f, 250.0f, 0.08f, 0.4f, 10.0f, 0.0f)},
    {23, 1, 35, square(0.25f, 988.0f, 988.0f, 0.05f, 0.18f, 8.0f, 0.0f)},
    {23, 1, 35, square(0.25f, 1319.0f, 1319.0f, 0.05f, 0.18f, 8.0f, 0.0f)},
    {23, 1, 35, square(0.25f, 988.0f, 988.0f, 0.05f, 0.18f, 8.0f, 0.0f)},
    {23, 1, 35, square(0.25f, 1568.0f, 1568.0f, 0.15f, 0.18f, 10.0f, 0.0f)},
    {24, 1, 36, square(0.5f, 392.0f, 392.0f, 0.08f, 0.2f, 6.0f, 0.0f)},
    {24, 1, 36, square(0.5f, 523.0f, 523.0f, 0.16f, 0.2f, 6.0f, 0.0f)},
    {25, 1, 37, square(0.25f, 587.0f, 587.0f, 0.08f, 0.2f, 6.0f, 0.0f)},
    {25, 1, 37, square(0.25f, 740.0f, 740.0f, 0.08f, 0.2f, 6.0f, 0.0f)},
    {25, 1, 37, square(0.25f, 880.0f, 880.0f, 0.08f, 0.2f, 6.0f, 0.0f)},
    {25, 1, 37, square(0.25f, 1175.0f, 1175.0f, 0.08f, 0.2f, 6.0f, 0.0f)},
    {26, 1, 38, square(0.5f, 220.0f, 110.0f, 0.6f, 0.22f, 2.0f, 0.0f)},
    {27, 1, 39, square(0.5f, 1000.0f, 1000.0f, 0.02f, 0.12f, 50.0f, 0.0f)},
    {28, 1, 40, square(0.5f, 110.0f, 105.0f, 0.16f, 0.2f, 4.0f, 0.0f)},
    {29, 1, 41, triangle(320.0f, 200.0f, 0.07f, 0.5f, 20.0f, 0.0f)},
    {29, 1, 41, triangle(260.0f, 170.0f, 0.09f, 0.5f, 20.0f, 0.0f)},
    {30, 1, 42, noise(1500.0f, 150.0f, 0.5f, 0.6f, 6.0f, 0.0f)},
    {30, 2, 43, triangle(75.0f, 32.0f, 0.45f, 0.9f, 5.0f, 0.0f)},
    {31, 1, 44, sine(880.0f, 1760.0f, 0.16f, 0.35f, 8.0f, 0.0f)},
    {31, 2, 45, square(0.125f, 1320.0f, 1320.0f, 0.16f, 0.08f, 10.0f, 0.05f)},
    {32, 1, 46, square(0.25f, 1400.0f, 1400.0f, 0.04f, 0.16f, 20.0f, 0.0f)},
    {32, 1, 46, square(0.25f, 1100.0f, 1100.0f, 0.04f, 0.16f, 20.0f, 0.0f)},
    {32, 1, 46, square(0.25f, 900.0f, 900.0f, 0.08f, 0.16f, 15.0f, 0.0f)},
    {33, 1, 47, saw(220.0f, 220.0f, 0.1f, 0.22f, 6.0f, 0.0f)},
    {33, 1, 47, saw(262.0f, 262.0f, 0.1f, 0.22f, 6.0f, 0.0f)},
    {33, 1, 47, saw(330.0f, 330.0f, 0.1f, 0.22f, 6.0f, 0.0f)},
    {33, 1, 47, saw(440.0f, 440.0f, 0.1f, 0.22f, 6.0f, 0.0f)},
    {34, 1, 48, noise(5000.0f, 2500.0f, 0.06f, 0.5f, 40.0f, 0.0f)},
    {34, 2, 49, square(0.5f, 900.0f, 500.0f, 0.05f, 0.12f, 30.0f, 0.0f)},
    {35, 1, 50, triangle(160.0f, 60.0f, 0.15f, 0.8f, 18.0f, 0.0f)},
    {35, 2, 51, noise(3000.0f, 800.0f, 0.08f, 0.4f, 30.0f, 0.0f)},
    {36, 1, 60, square(0.2f, 620.0f, 760.0f, 0.08f, 0.16f, 6.0f, 0.04f)},
    {36, 2, 61, noise(6000.0f, 4000.0f, 0.02f, 0.05f, 40.0f, 0.0f)},
    {37, 1, 62, square(0.18f, 780.0f, 600.0f, 0.09f, 0.16f, 6.0f, 0.05f)},
    {38, 1, 63, square(0.22f, 520.0f, 640.0f, 0.07f, 0.15f, 7.0f, 0.03f)},
    {38, 2, 64, triangle(260.0f, 300.0f, 0.07f, 0.12f, 8.0f, 0.0f)},
    {39, 1, 65, square(0.15f, 900.0f, 980.0f, 0.05f, 0.13f, 10.0f, 0.0f)},
    {39, 1, 65, square(0.2f, 700.0f, 560.0f, 0.06f, 0.14f, 8.0f, 0.04f)},
    {40, 1, 66, square(0.25f, 470.0f, 560.0f, 0.1f, 0.15f, 5.0f, 0.06f)},
    {40, 2, 67, noise(3000.0f, 2000.0f, 0.025f, 0.06f, 30.0f, 0.0f)},
    {41, 1, 68, square(0.2f, 680.0f, 820.0f, 0.06f, 0.15f, 9.0f, 0.05f)},
    {41, 1, 68, square(0.2f, 820.0f, 700.0f, 0.04f, 0.12f, 12.0f, 0.0f)},
    {42, 1, 70, noise(420.0f, 70.0f, 2.4f, 0.55f, 1.1f, 0.0f)},
    {42, 2, 71, triangle(55.0f, 32.0f, 2.2f, 0.5f, 1.2f, 0.08f)},
    {42, 3, 72, noise(160.0f, 160.0f, 0.35f, 0.0f, 0.0f, 0.0f)},
    {42, 3, 72, noise(160.0f, 90.0f, 1.4f, 0.3f, 1.6f, 0.0f)},
    {43, 1, 73, square(0.25f, 2093.0f, 2093.0f, 0.04f, 0.1f, 6.0f, 0.0f)},
    {43, 1, 73, square(0.25f, 1760.0f, 1760.0f, 0.04f, 0.1f, 6.0f, 0.0f)},
    {43, 1, 73, square(0.25f, 2349.0f, 2349.0f, 0.04f, 0.1f, 6.0f, 0.0f)},
    {43, 2, 74, noise(7000.0f, 7000.0f, 0.03f, 0.08f, 60.0f, 0.0f)},
    {44, 1, 75, noise(8000.0f, 3000.0f, 0.04f, 0.5f, 50.0f, 0.0f)},
    {44, 2, 76, square(0.5f, 1400.0f, 300.0f, 0.09f, 0.22f, 25.0f, 0.0f)},
    {45, 1, 77, sine(330.0f, 330.0f, 0.7f, 0.28f, 2.0f, 0.02f)},
    {45, 2, 78, sine(392.0f, 415.0f, 0.7f, 0.2f, 2.0f, 0.02f)},
    {45, 3, 79, sine(494.0f, 494.0f, 0.7f, 0.16f, 2.0f, 0.03f)},
    {46, 1, 80, noise(7000.0f, 7000.0f, 0.3f, 0.04f, -6.0f, 0.0f)},
    {46, 1, 80, noise(7000.0f, 7000.0f, 0.9f, 0.24f, 0.0f, 0.0f)},
    {46, 1, 80, noise(7000.0f, 7000.0f, 0.3f, 0.24f, 6.0f, 0.0f)},
    {46, 2, 81, noise(2500.0f, 2500.0f, 0.3f, 0.02f, -6.0f, 0.0f)},
    {46, 2, 81, noise(2500.0f, 2500.0f, 0.9f, 0.12f, 0.0f, 0.0f)},
    {46, 2, 81, noise(2500.0f, 2500.0f, 0.3f, 0.12f, 6.0f, 0.0f)},
    {47, 1, 82, noise(300.0f, 700.0f, 0.6f, 0.03f, -3.0f, 0.0f)},
    {47, 1, 82, noise(700.0f, 500.0f, 1.4f, 0.18f, 0.2f, 0.0f)},
    {47, 1, 82, noise(500.0f, 250.0f, 0.6f, 0.15f, 3.0f, 0.0f)},
    {48, 1, 83, sine(2093.0f, 2093.0f, 0.09f, 0.07f, 6.0f, 0.0f)},
    {48, 1, 83, sine(2637.0f, 2637.0f, 0.09f, 0.07f, 6.0f, 0.0f)},
    {48, 1, 83, sine(3136.0f, 3136.0f, 0.09f, 0.07f, 6.0f, 0.0f)},
    {48, 1, 83, sine(2637.0f, 2637.0f, 0.09f, 0.07f, 6.0f, 0.0f)},
});

}  // namespace

// constinit requires the span to be set at compile time, so code that runs before main already
// finds it complete. Number layers from 1, because synth_effect starts its comparison at 0 and
// takes a seed only when the number changes; the seed in later rows of a layer is not read. Effect
// 42 at 48000 Hz has layers of 115200, 105600 and 16800 + 67200 = 84000 samples, which sum into a
// list of 115200.
constinit const std::span<const SoundRecipeRow> SOUND_RECIPES{RECIPE_ROWS};

}  // namespace vt
