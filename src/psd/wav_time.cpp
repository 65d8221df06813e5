// WAV files through libsndfile: PCM of 16, 24 and 32 bits and floating point of
// 32 and 64 bits, any number of channels, read frame block by frame block. PCM is
// read as a fraction of full scale (a sample over 2^(bits - 1)), floating point
// as stored: the file's own values, which --scale makes engineering units.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "psd/time_reader.h"

namespace psdbands {

bool read_wav_time(const std::string& path, TimeReceiver& receiver, std::string& problem) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        problem = path + ": cannot be read as a WAV file: " + sf_strerror(nullptr);
        return false;
    }
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const bool known = subtype == SF_FORMAT_PCM_16 || subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32 ||
                       subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE || subtype == SF_FORMAT_PCM_U8;
    if (!known || info.channels < 1) {
        sf_close(file);
        problem = path + ": its samples are neither PCM of 8 to 32 bits nor floating point of 32 or 64 bits";
        return false;
    }
    if (info.samplerate <= 0) {
        sf_close(file);
        problem = path + ": its sampling rate is " + std::to_string(info.samplerate) + " Hz; a rate above 0 is needed";
        return false;
    }
    // libsndfile reads what the file holds of a data chunk cut short, and says so
    // only in its log: "data : 158584 (should be 39956)".
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    long long declared = 0;
    long long held = 0;
    const char* data_line = std::strstr(log, "\ndata : ");
    if (data_line != nullptr && std::sscanf(data_line, "\ndata : %lld (should be %lld)", &declared, &held) == 2 &&
        declared > held) {
        sf_close(file);
        problem = path + ": its data chunk declares " + grouped(declared) + " bytes but the file holds " +
                  grouped(held) + " of them; no PSD is computed from it";
        return false;
    }
    // Full scale is 1 for PCM; floating point is left as stored (no clipping).
    sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    TimeGroup group;
    group.source = path;
    group.rate = static_cast<double>(info.samplerate);
    group.frames = info.frames;
    group.full_scale = true;
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    for (std::size_t c = 0; c < channels; ++c) group.channels.push_back({"channel " + std::to_string(c + 1), ""});
    receiver.start(group);
    std::vector<double> block(TIME_BLOCK_FRAMES * channels);
    std::int64_t done = 0;
    std::string refusal;
    while (done < info.frames) {
        const sf_count_t got = sf_readf_double(file, block.data(), static_cast<sf_count_t>(TIME_BLOCK_FRAMES));
        if (got <= 0) {
            refusal = path + ": the file ends after " + grouped(done) + " of the " + grouped(info.frames) +
                      " frames its header declares; no PSD is computed from it";
            break;
        }
        const std::size_t values = static_cast<std::size_t>(got) * channels;
        const std::size_t bad = first_non_finite(block.data(), values);
        if (bad < values) {
            refusal = path + ": " +
                      sample_fault_text(block[bad], done + static_cast<std::int64_t>(bad / channels) + 1,
                                        bad % channels, channels) +
                      "; no PSD is computed from it";
            break;
        }
        receiver.frames(block.data(), static_cast<std::size_t>(got));
        done += got;
    }
    sf_close(file);
    receiver.finish(refusal);
    return true;
}

}  // namespace psdbands
