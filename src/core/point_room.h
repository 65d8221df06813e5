// The arrays a measured spectrum's points go into: they grow as points come, by
// doubling from a size that holds the usual file in one step, up to the point
// limit, starting from the room they already have (reused from file to file).
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/spectrum_reader.h"

namespace psdbands {

class PointRoom {
  public:
    PointRoom(SpectrumValues& values, std::int32_t max_points)
        : values_(values), max_points_(std::max(max_points, std::int32_t{0})) {
        const std::size_t had = std::min(values.frequency.capacity(), values.psd.capacity());
        room_ = static_cast<std::int32_t>(
            std::min<std::size_t>(std::max<std::size_t>(had, FIRST_ROOM), static_cast<std::size_t>(max_points_)));
        values_.frequency.resize(static_cast<std::size_t>(room_));
        values_.psd.resize(static_cast<std::size_t>(room_));
    }

    std::int32_t stored() const { return stored_; }
    bool at_limit() const { return stored_ == max_points_; }

    // Points that fit before the arrays must grow, growing them first when full;
    // 0 only at the point limit.
    std::int32_t room_left() {
        if (stored_ == room_ && room_ < max_points_) {
            room_ = max_points_ - room_ > room_ ? 2 * room_ : max_points_;
            values_.frequency.resize(static_cast<std::size_t>(room_));
            values_.psd.resize(static_cast<std::size_t>(room_));
        }
        return room_ - stored_;
    }

    // Room for count more points, or as many as the limit leaves, growing the
    // arrays once; returns how many fit.
    std::int32_t make_room(std::int64_t count) {
        const std::int64_t wanted = std::min<std::int64_t>(stored_ + count, max_points_);
        if (wanted > room_) {
            room_ = static_cast<std::int32_t>(
                std::max<std::int64_t>(wanted, std::min<std::int64_t>(2 * std::int64_t{room_}, max_points_)));
            values_.frequency.resize(static_cast<std::size_t>(room_));
            values_.psd.resize(static_cast<std::size_t>(room_));
        }
        return static_cast<std::int32_t>(wanted - stored_);
    }

    // Where the next points go: room_left() of them.
    double* next_frequency() { return values_.frequency.data() + stored_; }
    double* next_psd() { return values_.psd.data() + stored_; }
    void added(std::int32_t count) { stored_ += count; }

    // One point; room_left() must be above 0.
    void add(double frequency, double psd) {
        values_.frequency[static_cast<std::size_t>(stored_)] = frequency;
        values_.psd[static_cast<std::size_t>(stored_)] = psd;
        ++stored_;
    }

    // Takes back the last point (one that a read error may have cut short).
    void drop_last() { --stored_; }

    // The arrays cut to the points stored.
    void finish() {
        values_.frequency.resize(static_cast<std::size_t>(stored_));
        values_.psd.resize(static_cast<std::size_t>(stored_));
    }

  private:
    static constexpr std::size_t FIRST_ROOM = 4096;

    SpectrumValues& values_;
    const std::int32_t max_points_;
    std::int32_t room_ = 0;
    std::int32_t stored_ = 0;
};

}  // namespace psdbands
