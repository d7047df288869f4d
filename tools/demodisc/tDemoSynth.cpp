/*
 * Renders sound into a buffer of doubles. Each AddTone or AddNoise call maps its time span to
 * sample frames through Span, shapes it with Envelope and adds it to what is already there, so
 * overlapping sounds sum. Samples then rescales the whole mix to 16 bits by its loudest value, so
 * loudness arguments only matter relative to each other.
 */
#include "tools/demodisc/tDemoSynth.h"

#include <algorithm>
#include <cmath>

#include "tools/demodisc/DemoMath.h"
#include "tools/demodisc/tDemoRandom.h"

namespace {

constexpr int32_t kConcertA = 69;
constexpr double kConcertAHz = 440.0;
constexpr double kSemitone = 1.0594630943592953;  // the twelfth root of 2
constexpr double kFullScale = 32767.0;

}  // namespace

// The buffer holds seconds times kRate, rounded to the nearest frame and all zero; 0.5 s gives
// 11025 frames.
tDemoSynth::tDemoSynth(double seconds)
    : m_Mix(static_cast<size_t>(std::floor(seconds * kRate + 0.5)), 0.0) {}

// Steps one semitone ratio at a time from note 69, |note - 69| times. Note 81 takes twelve
// multiplications to reach about 880 Hz, and note 57 twelve divisions to reach about 220 Hz.
double tDemoSynth::NoteFrequency(int32_t note) {
  double frequency = kConcertAHz;
  for (int32_t step = note; step > kConcertA; --step) {
    frequency *= kSemitone;
  }
  for (int32_t step = note; step < kConcertA; ++step) {
    frequency /= kSemitone;
  }
  return frequency;
}

double tDemoSynth::Envelope(double t, double length, const tShape& shape) {
  // With attack 0.004, t = 0.002 gives a rise of 0.5; a zero attack or release turns that ramp
  // off.
  double rise = shape.m_Attack > 0 ? std::min(1.0, t / shape.m_Attack) : 1.0;
  double fall = shape.m_Release > 0 ? std::min(1.0, (length - t) / shape.m_Release) : 1.0;
  double decay = 1.0;
  // Power 0 leaves decay at 1; power 2 at t = length / 2 gives 0.25.
  for (int32_t i = 0; i < shape.m_Power; ++i) {
    decay *= 1.0 - t / length;
  }
  return std::max(0.0, rise) * std::max(0.0, fall) * decay;
}

void tDemoSynth::Span(double start, double length, size_t& first, size_t& end) const {
  // Both ends round up to whole frames and are clipped to the buffer, so sound past the end is cut
  // off. A span whose end comes before first adds nothing. Because i stays below ceil((start +
  // length) * kRate), t in the callers stays below length.
  first = std::min(m_Mix.size(), static_cast<size_t>(std::ceil(std::max(0.0, start) * kRate)));
  end = std::min(m_Mix.size(), static_cast<size_t>(std::ceil((start + length) * kRate)));
}

void tDemoSynth::AddTone(double start, double length, double frequency, double loudness,
                         std::initializer_list<double> partials, const tShape& shape) {
  size_t first = 0, end = 0;
  Span(start, length, first, end);
  for (size_t i = first; i < end; ++i) {
    double t = static_cast<double>(i) / kRate - start;
    double wave = 0;
    double multiple = 1;
    for (double partial : partials) {
      // Partials are whole multiples 1, 2, 3 and so on of the frequency, in list order; a 0 entry
      // skips that multiple.
      wave += partial * DemoSine(frequency * multiple * t);
      multiple += 1;
    }
    m_Mix[i] += loudness * Envelope(t, length, shape) * wave;
  }
}

void tDemoSynth::AddNoise(double start, double length, double loudness, const tShape& shape,
                          uint32_t seed) {
  // A fresh generator per call means one seed always gives the same burst.
  tDemoRandom random(seed);
  size_t first = 0, end = 0;
  Span(start, length, first, end);
  for (size_t i = first; i < end; ++i) {
    double t = static_cast<double>(i) / kRate - start;
    m_Mix[i] += loudness * Envelope(t, length, shape) * random.Noise();
  }
}

std::vector<int16_t> tDemoSynth::Samples(double peak) const {
  double loudest = 0;
  for (double value : m_Mix) {
    loudest = std::max(loudest, std::abs(value));
  }
  // A silent mix gives scale 0 and all-zero samples. A loudest value of 2.0 with peak 0.7 gives a
  // scale of about 11468.45, so a value of 1.0 becomes 11468.
  double scale = loudest > 0 ? peak * kFullScale / loudest : 0;
  std::vector<int16_t> samples;
  samples.reserve(m_Mix.size());
  for (double value : m_Mix) {
    // Rounds half up and clamps to plus or minus 32767, so -32768 never appears.
    double scaled = std::clamp(std::floor(value * scale + 0.5), -kFullScale, kFullScale);
    samples.push_back(static_cast<int16_t>(scaled));
  }
  return samples;
}
