#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Mixes the disc's sounds from plain tones and noise, at 22050 sample frames a second, mono.
// Everything is plain arithmetic, so a sound comes out the same on every machine.
class tDemoSynth {
 public:
  static constexpr uint32_t kRate = 22050;

  // How loud a note is over its life: it rises over the attack, falls as (1 - t / length) to
  // the power, and dies away over the release at its end, so that it starts and ends silent.
  struct tShape {
    double m_Attack = 0.005;
    double m_Release = 0.01;
    int32_t m_Power = 2;
  };

  explicit tDemoSynth(double seconds);

  // The frequency of a note of the equal-tempered scale: 69 is the A of 440 Hz.
  static double NoteFrequency(int32_t note);

  // A tone of the frequency with overtones: partials[k] is the loudness of k + 1 times it.
  void AddTone(double start, double length, double frequency, double loudness,
               std::initializer_list<double> partials, const tShape& shape);
  void AddNoise(double start, double length, double loudness, const tShape& shape, uint32_t seed);

  // The mix as 16-bit samples, scaled so that its loudest sample is peak (0 to 1) of full.
  std::vector<int16_t> Samples(double peak) const;

 private:
  static double Envelope(double t, double length, const tShape& shape);
  // The sample frames of a stretch of time, clipped to the sound.
  void Span(double start, double length, size_t& first, size_t& end) const;

  std::vector<double> m_Mix;
};
