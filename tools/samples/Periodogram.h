#pragma once
// The magnitude spectrum of a stretch of sound, Hann windowed and zero padded so that a
// peak's frequency can be read far finer than the window's own resolution.
#include <cstddef>
#include <optional>
#include <vector>

class Periodogram {
public:
    struct Peak {
        double frequency = 0;   // Hz, the centre of power of the peak's cluster
        double power = 0;       // linear, summed over the cluster
        double prominence = 0;  // dB above the median of the surrounding band
    };

    // `count` samples from `first` at `sampleRate`, padded to at least four times their length.
    Periodogram(const float* first, std::size_t count, int sampleRate);

    // The strongest peak within `searchHalfWidth` Hz of `centre`, its prominence measured
    // against the band `surroundHalfWidth` Hz either side of `centre`; nothing when the
    // strongest bin searched is the search band's edge rather than a peak.
    // A piano partial is often a cluster of close peaks (the unison strings of a note,
    // slightly apart), of which the strongest bin picks one or another as the pitch moves;
    // so the peak's frequency is the centre of power of the bins within
    // `clusterHalfWidth` Hz of it, moved there and measured again until it settles.
    std::optional<Peak> strongestPeak(double centre, double searchHalfWidth, double surroundHalfWidth,
                                      double clusterHalfWidth) const;

    // The power of every bin from `lowHz` to `highHz`.
    double bandPower(double lowHz, double highHz) const;
    // The centre of power of the spectrum from 0 to `highestHz`.
    double centroid(double highestHz) const;

    // Half the width of a pure tone's main lobe: the finest cluster there is.
    double getMainLobeHalfWidth() const { return mainLobeHalfWidth; }

private:
    std::size_t binAt(double hz) const;

    double binHz = 0;
    double mainLobeHalfWidth = 0;
    std::vector<double> powers;  // per bin, 0 to half the padded length
};
