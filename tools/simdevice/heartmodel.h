// The signals of the simulated device: a small animal's heart on a perfusion
// set-up, as raw 16-bit readings of its eight inputs.
//
// Raw units are chosen for a workstation with no settings file: identity
// calibration, chart limits 0..1024, every channel of the arterial-pressure
// kind (so every channel counts beats), display channel i fed by input i - 1,
// and the fragment plot of channel 1 drawn between 0 and 250. So inputs 0..3
// carry the four pulsatile signals, each a single rise and fall per beat, and
// each amplifier's gain and offset spreads its signal over a good part of the
// chart; input 0 also stays inside 0..250.
//   input 0  left-ventricular press.  10 + 2 counts per mmHg  (3..111 mmHg -> 16..232)
//   input 1  arterial pressure        12 counts per mmHg above 65 mmHg  (83..127 mmHg -> 216..744)
//   input 2  perfusion pressure       40 counts per mmHg above 58 mmHg  (63..77 mmHg -> 200..760)
//   input 3  pulse sensor             a pulse wave, 210..770, 30 ms behind input 1
//   input 4  temperature             20 counts per degC  (37.0 +- 0.5 degC -> 730..750)
//   input 5  mass                     1 count per 0.1 g  (20 +- 5 g -> 150..250)
//   input 6  test sine, 1 Hz          512 +- 400
//   input 7  test ramp                0..1023, one count per 10 ms
//   inputs 8 and up read 0.
// Beats follow one another with an interval of 160 ms +- 10 ms (about 375 per
// minute): a respiratory component (1.4 Hz, +-5 ms), a slower one (0.35 Hz,
// +-3 ms) and a random one (+-2 ms).
//
// Header-only so that tests can check the model without the program.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace simdevice {

inline constexpr int kModelledInputs = 8;
inline constexpr double kMeanInterval = 0.160;   // s
inline constexpr double kCountsPerDegree = 20.0;
inline constexpr double kPi = std::numbers::pi;

struct ModelOptions {
    bool noise = false;
    bool notch = false;
    uint32_t seed = 1;
};

class HeartModel {
public:
    explicit HeartModel(ModelOptions options = {}) : options_(options), random_(options.seed) {
        beatLength_ = NextInterval(0.0);
    }

    // Raw readings of `count` inputs at t seconds since the device started.
    // Times must not decrease from one call to the next.
    void Sample(double t, int count, uint16_t* out) {
        AdvanceTo(t);
        const double phase = std::clamp((t - beatStart_) / beatLength_, 0.0, 1.0);
        for (int k = 0; k < count; ++k) out[k] = ToRaw(k < kModelledInputs ? Value(k, t, phase) : 0.0);
    }

    // Start and length of the beat that holds the latest sampled time.
    double BeatStart() const { return beatStart_; }
    double BeatLength() const { return beatLength_; }

    // Arterial pulse shape over one beat, 0 at the start and at the end, 1 at
    // the systolic peak. With the notch, the fall is broken by a dip and the
    // dicrotic wave after it.
    static double ArterialShape(double phase, bool notch) {
        constexpr double peak = 0.12, decay = 4.0;
        double s;
        if (phase < peak) {
            const double r = std::sin(kPi / 2 * phase / peak);
            s = r * r;
        } else {
            const double end = std::exp(-decay * (1 - peak));
            s = (std::exp(-decay * (phase - peak)) - end) / (1 - end);
        }
        if (notch) s += -0.10 * Bump(phase, 0.36, 0.025) + 0.09 * Bump(phase, 0.45, 0.05);
        return s;
    }

    // Left-ventricular pressure over one beat, mmHg: contraction and
    // relaxation over the first 40 % of the beat, from the end-diastolic
    // 8 mmHg to 3 mmHg, then filling back to 8 mmHg. The beat ends where the
    // next one starts, so the only maximum of a beat is its systolic one.
    static double VentricularPressure(double phase) {
        if (phase < 0.4) {
            const double r = std::sin(kPi * phase / 0.4);
            return 8 - 5 * phase / 0.4 + 105 * r * r;
        }
        const double filling = (phase - 0.4) / 0.6;
        return 3 + 5 * filling * filling;
    }

private:
    static double Bump(double x, double centre, double width) {
        const double d = (x - centre) / width;
        return std::exp(-0.5 * d * d);
    }

    static uint16_t ToRaw(double v) {
        if (!(v > 0)) return 0;
        if (v > 65535) return 65535;
        return uint16_t(std::lround(v));
    }

    double Uniform() { return double(random_()) / 4294967296.0; }
    double Gauss() {
        const double u1 = 1.0 - Uniform(), u2 = Uniform();
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * kPi * u2);
    }

    double NextInterval(double start) {
        return kMeanInterval + 0.005 * std::sin(2 * kPi * 1.4 * start) +
               0.003 * std::sin(2 * kPi * 0.35 * start + 1.0) + 0.002 * (2 * Uniform() - 1);
    }

    void AdvanceTo(double t) {
        while (t >= beatStart_ + beatLength_) {
            beatStart_ += beatLength_;
            beatLength_ = NextInterval(beatStart_);
        }
    }

    double Noise(double sd) { return options_.noise ? sd * Gauss() : 0.0; }

    double Value(int input, double t, double phase) {
        switch (input) {
        case 0:
            return 10 + 2 * (VentricularPressure(phase) + Noise(0.8));
        case 1: {
            const double mmHg = 85 + 40 * ArterialShape(phase, options_.notch) + 2 * std::sin(2 * kPi * 1.4 * t);
            return 12 * (mmHg - 65 + Noise(0.8));
        }
        case 2: {
            const double mmHg = 66 + 8 * ArterialShape(phase, false) + 3 * std::sin(2 * kPi * t / 60);
            return 40 * (mmHg - 58 + Noise(0.3));
        }
        case 3: {
            double p = phase - 0.03 / beatLength_;
            if (p < 0) p += 1;
            return 210 + 560 * ArterialShape(p, options_.notch) + Noise(5);
        }
        case 4: {
            const double degrees = 37.0 + 0.5 * std::sin(2 * kPi * t / 120);
            return kCountsPerDegree * (degrees + Noise(0.02));
        }
        case 5:
            return 200 + 50 * std::sin(2 * kPi * t / 300) + Noise(1);
        case 6:
            return 512 + 400 * std::sin(2 * kPi * t);
        case 7:
            return double(int64_t(t * 100) % 1024);
        default:
            return 0;
        }
    }

    ModelOptions options_;
    std::mt19937 random_;
    double beatStart_ = 0;
    double beatLength_ = kMeanInterval;
};

// Scripted readings: one frame per line, the values of inputs 0, 1, ... as
// whole numbers 0..65535 separated by blanks; inputs the line does not give
// read 0, values beyond the inputs are ignored. Empty lines and lines that
// start with "#" are skipped. Throws std::runtime_error naming the line of a
// bad value, and when the text holds no frame at all.
inline std::vector<std::vector<uint16_t>> ParseScript(const std::string& text) {
    std::vector<std::vector<uint16_t>> frames;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string word;
        std::vector<uint16_t> frame;
        while (words >> word) {
            size_t used = 0;
            unsigned long v = 0;
            bool ok = word.find_first_not_of("0123456789") == std::string::npos;
            if (ok) {
                try {
                    v = std::stoul(word, &used);
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            if (!ok || used != word.size() || v > 65535)
                throw std::runtime_error("line " + std::to_string(lineNo) + ": \"" + word +
                                         "\" is not a whole number from 0 to 65535");
            frame.push_back(uint16_t(v));
        }
        frames.push_back(std::move(frame));
    }
    if (frames.empty()) throw std::runtime_error("the script holds no frame");
    return frames;
}

inline std::vector<std::vector<uint16_t>> LoadScript(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read \"" + path + "\"");
    std::ostringstream text;
    text << f.rdbuf();
    return ParseScript(text.str());
}

}  // namespace simdevice
