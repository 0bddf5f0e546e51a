/*
 * Builds sound and movie files in memory and returns their bytes as strings. The Ogg files and the
 * float tones are synthesised as interleaved sine samples and pass through libsndfile, whose file
 * callbacks work on a growing string. The silent WAV and the MP4 are assembled by hand from
 * integers of fixed width, little-endian for RIFF and big-endian for MP4.
 */
#include "support/media.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace test_support {

namespace {

// Lowest byte first: 436 in 4 bytes is b4 01 00 00.
void little(std::string& out, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void big(std::string& out, uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The size field counts itself and the four-letter type, hence the 8: a body of 100 bytes gives
// 108. Boxes nest by passing finished boxes as the body.
std::string box(const std::string& type, const std::string& body) {
  std::string out;
  big(out, body.size() + 8, 4);
  return out + type + body;
}

/// libsndfile writing into a string.
struct Sink {
  std::string bytes;
  // The position shared by reads, writes and seeks, which may lie past the end of the bytes.
  sf_count_t at = 0;
};
sf_count_t sink_length(void* user) { return static_cast<sf_count_t>(static_cast<Sink*>(user)->bytes.size()); }
sf_count_t sink_seek(sf_count_t offset, int whence, void* user) {
  auto& s = *static_cast<Sink*>(user);
  const sf_count_t base = whence == SEEK_CUR   ? s.at
                          : whence == SEEK_END ? static_cast<sf_count_t>(s.bytes.size())
                                               : 0;
  // A seek before the start stops at 0; one past the end is kept, and the next write fills the gap
  // with zeros.
  s.at = std::max<sf_count_t>(base + offset, 0);
  return s.at;
}
sf_count_t sink_read(void* out, sf_count_t count, void* user) {
  auto& s = *static_cast<Sink*>(user);
  // Past the end the difference is negative and the clamp makes it 0, which libsndfile sees as the
  // end of the data.
  const sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(s.bytes.size()) - s.at, 0, count);
  std::memcpy(out, s.bytes.data() + s.at, static_cast<size_t>(n));
  s.at += n;
  return n;
}
sf_count_t sink_write(const void* in, sf_count_t count, void* user) {
  auto& s = *static_cast<Sink*>(user);
  // Grows only when the write passes the end, so going back to patch a header overwrites in place
  // and keeps what follows.
  if (s.bytes.size() < static_cast<size_t>(s.at + count)) s.bytes.resize(static_cast<size_t>(s.at + count));
  std::memcpy(s.bytes.data() + s.at, in, static_cast<size_t>(count));
  s.at += count;
  return count;
}
sf_count_t sink_tell(void* user) { return static_cast<Sink*>(user)->at; }

std::string encode(int format, int channels, int rate, const std::vector<float>& frames) {
  SF_VIRTUAL_IO io{sink_length, sink_seek, sink_read, sink_write, sink_tell};
  Sink sink;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  // With no handle to ask, a null argument fetches the error of the failed open.
  if (!file) throw std::runtime_error(std::string("cannot encode: ") + sf_strerror(nullptr));
  // Counts frames, not floats: 200 floats in 2 channels are 100 frames.
  sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
  // Closing flushes the encoder and completes the headers, so the bytes are whole only after it.
  sf_close(file);
  return sink.bytes;
}

std::vector<float> sine(int channels, int rate, double hz, double seconds, float amplitude) {
  // Rounding, not truncating, gives back the exact count when the seconds came from samples
  // divided by rate, as in ogg_vorbis.
  const auto count = static_cast<size_t>(std::llround(seconds * rate));
  std::vector<float> frames(count * channels);
  for (size_t i = 0; i < count; ++i)
    for (int c = 0; c < channels; ++c)
      frames[i * channels + c] =
          amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  return frames;
}

}  // namespace

std::string ogg_vorbis(int channels, int rate, int64_t samples) {
  return encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, channels, rate,
                sine(channels, rate, 440, static_cast<double>(samples) / rate, 0.25f));
}

// Opus takes only rates of 8, 12, 16, 24 or 48 kHz; a format and rate that libsndfile refuses end
// in the exception from encode.
std::string tone(int channels, int rate, double hz, double seconds, float amplitude, ToneFile kind) {
  const int format = kind == ToneFile::Vorbis ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                     : kind == ToneFile::Opus ? SF_FORMAT_OGG | SF_FORMAT_OPUS
                                              : SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  return encode(format, channels, rate, sine(channels, rate, hz, seconds, amplitude));
}

std::string wav(int channels, int rate, int samples) {
  const int block = channels * 2;
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 100 stereo samples make 400 bytes of data, 436 here
  // and a file of 444.
  little(out, 36 + samples * block, 4);
  out += "WAVEfmt ";
  little(out, 16, 4);
  little(out, 1, 2);  // PCM
  little(out, channels, 2);
  little(out, rate, 4);
  little(out, rate * block, 4);
  little(out, block, 2);
  little(out, 16, 2);
  out += "data";
  little(out, samples * block, 4);
  return out + std::string(samples * block, '\0');
}

std::string mp4(int width, int height, uint32_t timescale, uint32_t duration, uint32_t frames) {
  std::string mvhd(4, '\0');  // version 0, flags
  big(mvhd, 0, 4);
  big(mvhd, 0, 4);
  big(mvhd, timescale, 4);
  big(mvhd, duration, 4);
  // The rest of the version 0 header (rate, volume, matrix, next track) stays zero, bringing the
  // body to its fixed 100 bytes.
  mvhd += std::string(80, '\0');
  // Width and height are the last two fields of the 84-byte body, so 76 zero bytes stand before
  // them. Both are 16.16 fixed point, hence the shift by 16.
  std::string tkhd(76, '\0');
  big(tkhd, uint64_t(width) << 16, 4);
  big(tkhd, uint64_t(height) << 16, 4);
  std::string stsz(4, '\0');
  // A common size of 0 says that a table with one 4-byte entry per sample follows; the entries are
  // zero, matching the empty mdat.
  big(stsz, 0, 4);  // sizes differ
  big(stsz, frames, 4);
  const std::string track =
      box("tkhd", tkhd) +
      box("mdia", box("minf", box("stbl", box("stsz", stsz + std::string(4 * frames, '\0')))));
  return box("ftyp", "isom" + std::string(4, '\0')) + box("moov", box("mvhd", mvhd) + box("trak", track)) +
         box("mdat", "");
}

}  // namespace test_support
