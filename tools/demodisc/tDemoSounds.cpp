/*
 * Builds each of the disc's sounds as a fixed score on a tDemoSynth buffer. Every function sizes
 * the buffer to the sound's length, adds tones and seeded noise bursts at set times, and calls
 * Samples so the loudest sample sits at kPeak of full scale. Make renders the five menu sounds,
 * turns each into waveform bytes through WaveFile and appends them to the file list. Intro and
 * Trailer take their length from the caller and are not part of Make.
 */
#include "tools/demodisc/tDemoSounds.h"

#include <span>

#include "tools/demodisc/tDemoSynth.h"
#include "tools/demodisc/tWaveWriter.h"

namespace {

using tShape = tDemoSynth::tShape;

// The channel count handed to the wave writer.
constexpr uint16_t kMono = 1;
// Every sound's loudest sample ends up at 0.7 of full scale, about 22937 of 32767.
constexpr double kPeak = 0.7;

// A bell-like note: a quick rise and a long fall.
constexpr tShape kChime = {0.004, 0.02, 2};
// A plucked note of the tune.
constexpr tShape kPluck = {0.005, 0.02, 2};
// A held note: loud until its release.
constexpr tShape kHeld = {0.01, 0.04, 0};

// Note numbers follow NoteFrequency's scale, so Note(69) is 440 Hz and Note(81) about 880 Hz.
double Note(int32_t note) {
  return tDemoSynth::NoteFrequency(note);
}

// The tune: four chords of two beats at 120 beats a minute, A minor, F, C and G.
constexpr double kBeat = 0.5;
constexpr int32_t kChords = 4;
// One bass root per chord, played on both beats of that chord.
constexpr int32_t kBassNotes[kChords] = {45, 41, 48, 43};
// Each chord's four-note run, one note every half beat.
constexpr int32_t kRunNotes[kChords][4] = {
    {69, 72, 76, 72}, {65, 69, 72, 69}, {72, 76, 79, 76}, {67, 71, 74, 71}};

}  // namespace

std::vector<int16_t> tDemoSounds::Click() {
  constexpr double kLength = 0.03;
  tDemoSynth synth(kLength);
  // The tone fills the whole 0.03 s, while the noise burst covers only its first 0.012 s.
  synth.AddTone(0, kLength, 1800, 0.7, {1.0, 0.4}, {0.001, 0.005, 3});
  synth.AddNoise(0, 0.012, 0.3, {0.0005, 0.004, 4}, 7);
  return synth.Samples(kPeak);
}

std::vector<int16_t> tDemoSounds::Link() {
  constexpr double kLength = 0.5;
  tDemoSynth synth(kLength);
  synth.AddTone(0, 0.4, Note(88), 0.6, {1.0, 0.35, 0.12}, kChime);
  // The second note starts 0.09 s later and ends at 0.49 s, just inside the 0.5 s buffer.
  synth.AddTone(0.09, 0.4, Note(95), 0.6, {1.0, 0.35, 0.12}, kChime);
  return synth.Samples(kPeak);
}

std::vector<int16_t> tDemoSounds::Tune() {
  constexpr double kChordLength = 2 * kBeat;
  constexpr double kRunStep = kBeat / 2;
  // Four chords of 1 s give a 4 s buffer. The last run note starts at 3.75 s and ends at 3.99 s,
  // and the last bass note ends at 3.95 s.
  tDemoSynth synth(kChords * kChordLength);
  for (int32_t chord = 0; chord < kChords; ++chord) {
    double start = chord * kChordLength;
    for (int32_t beat = 0; beat < 2; ++beat) {
      synth.AddTone(start + beat * kBeat, 0.45, Note(kBassNotes[chord]), 0.5, {1.0, 0.5, 0.2},
                    {0.01, 0.03, 1});
    }
    for (int32_t step = 0; step < 4; ++step) {
      double at = start + step * kRunStep;
      synth.AddTone(at, 0.24, Note(kRunNotes[chord][step]), 0.3, {1.0, 0.25}, kPluck);
      // A soft noise tick falls halfway between run notes. Its seed runs from 11 to 26, one per
      // step and fixed, so the tune is the same on every run.
      synth.AddNoise(at + kRunStep / 2, 0.04, 0.06, {0.001, 0.01, 4},
                     static_cast<uint32_t>(11 + chord * 4 + step));
    }
  }
  return synth.Samples(kPeak);
}

std::vector<int16_t> tDemoSounds::BadPass() {
  constexpr double kLength = 0.5;
  tDemoSynth synth(kLength);
  // Odd overtones make the tone rasp like a buzzer.
  synth.AddTone(0, 0.2, 196, 0.6, {1.0, 0, 0.33, 0, 0.2, 0, 0.14}, kHeld);
  // The second, lower buzz begins 0.04 s after the first ends and runs to 0.48 s.
  synth.AddTone(0.24, 0.24, 147, 0.6, {1.0, 0, 0.33, 0, 0.2, 0, 0.14}, kHeld);
  return synth.Samples(kPeak);
}

std::vector<int16_t> tDemoSounds::Farewell() {
  constexpr double kLength = 1.7;
  constexpr int32_t kRun[] = {79, 76, 72, 67};
  constexpr double kStep = 0.18;
  tDemoSynth synth(kLength);
  for (int32_t i = 0; i < 4; ++i) {
    synth.AddTone(i * kStep, 0.6, Note(kRun[i]), 0.45, {1.0, 0.3, 0.1}, kChime);
  }
  for (int32_t note : {60, 64, 67, 72}) {
    // The closing chord starts at 0.72 s, just after the fourth run note begins, and holds for the
    // remaining 0.98 s.
    synth.AddTone(4 * kStep, kLength - 4 * kStep, Note(note), 0.25, {1.0, 0.3}, kChime);
  }
  return synth.Samples(kPeak);
}

std::vector<int16_t> tDemoSounds::Intro(double seconds) {
  constexpr int32_t kRun[] = {69, 72, 76, 81, 84, 88};
  constexpr double kRunStart = 0.5;
  constexpr double kStep = 0.25;
  tDemoSynth synth(seconds);
  // Two drones span the whole length; their slow attacks of 1 s and 1.2 s, with power 0 and so no
  // decay, make the swell.
  synth.AddTone(0, seconds, Note(45), 0.3, {1.0, 0.5, 0.25}, {1.0, 0.6, 0});
  synth.AddTone(0, seconds, Note(52), 0.2, {1.0, 0.4}, {1.2, 0.6, 0});
  for (int32_t i = 0; i < 6; ++i) {
    synth.AddTone(kRunStart + i * kStep, 0.5, Note(kRun[i]), 0.35, {1.0, 0.3}, kChime);
  }
  double chord = kRunStart + 6 * kStep;
  for (int32_t note : {69, 72, 76}) {
    // The chord starts at 2 s and lasts to the end; for a length under 2 s, Span gives it no
    // frames.
    synth.AddTone(chord, seconds - chord, Note(note), 0.3, {1.0, 0.3, 0.1}, kChime);
  }
  return synth.Samples(kPeak);
}

std::vector<int16_t> tDemoSounds::Trailer(double seconds) {
  constexpr int32_t kFanfare[] = {60, 64, 67, 72};
  constexpr double kStep = 0.2;
  tDemoSynth synth(seconds);
  for (int32_t i = 0; i < 8; ++i) {
    // Eight noise hits 0.08 s apart, each with its own fixed seed from 40 to 47, come before the
    // fanfare starts at 0.7 s.
    synth.AddNoise(i * 0.08, 0.06, 0.3, {0.001, 0.01, 3}, static_cast<uint32_t>(40 + i));
  }
  for (int32_t i = 0; i < 4; ++i) {
    double start = 0.7 + i * kStep;
    // Each fanfare note enters 0.2 s after the one before and is held to the end, so the four
    // notes stack into a chord.
    synth.AddTone(start, seconds - start, Note(kFanfare[i]), 0.3, {1.0, 0.5, 0.3, 0.2},
                  {0.01, 0.3, 1});
  }
  return synth.Samples(kPeak);
}

std::string tDemoSounds::WaveFile(const std::vector<int16_t>& samples) {
  // A writer failure comes back as an empty string, which Make checks for.
  return tWaveWriter::Bytes(kMono, tDemoSynth::kRate, std::span<const int16_t>(samples))
      .value_or("");
}

bool tDemoSounds::Make(std::vector<tDemoFile>& files) {
  struct tSound {
    const char* m_Path;
    std::vector<int16_t> m_Samples;
  };
  // All five sounds are rendered before any is converted; extro.wav holds the Farewell sound.
  tSound sounds[] = {{"_kd_data/click.wav", Click()},
                     {"_kd_data/link.wav", Link()},
                     {"_kd_data/tune.wav", Tune()},
                     {"_kd_data/badpass.wav", BadPass()},
                     {"_kd_data/extro.wav", Farewell()}};
  for (const tSound& sound : sounds) {
    std::string bytes = WaveFile(sound.m_Samples);
    // One failed conversion makes Make return false, and files appended before it stay in the
    // list.
    if (bytes.empty()) {
      return false;
    }
    files.push_back({sound.m_Path, bytes});
  }
  return true;
}
