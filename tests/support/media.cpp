#include "support/media.h"

namespace test_support {

namespace {

void little(std::string& out, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void big(std::string& out, uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string box(const std::string& type, const std::string& body) {
  std::string out;
  big(out, body.size() + 8, 4);
  return out + type + body;
}

std::string ogg_page(uint64_t granule, uint32_t sequence, const std::string& packet) {
  std::string page = "OggS";
  page += '\0';                                 // version
  page += static_cast<char>(sequence ? 4 : 2);  // last page, first page
  little(page, granule, 8);
  little(page, 1, 4);  // stream serial
  little(page, sequence, 4);
  little(page, 0, 4);  // checksum, not checked by the reader
  page += '\1';
  page += static_cast<char>(packet.size());
  return page + packet;
}

}  // namespace

std::string wav(int channels, int rate, int samples) {
  const int block = channels * 2;
  std::string out = "RIFF";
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

std::string ogg_vorbis(int channels, int rate, int64_t samples) {
  std::string id = "\x01vorbis";
  little(id, 0, 4);  // version
  id += static_cast<char>(channels);
  little(id, rate, 4);
  id += std::string(12, '\0');  // bit rates
  id += '\xb8';                 // block sizes
  id += '\x01';                 // framing
  return ogg_page(0, 0, id) + ogg_page(samples, 1, std::string(8, '\0'));
}

std::string mp4(int width, int height, uint32_t timescale, uint32_t duration, uint32_t frames) {
  std::string mvhd(4, '\0');  // version 0, flags
  big(mvhd, 0, 4);
  big(mvhd, 0, 4);
  big(mvhd, timescale, 4);
  big(mvhd, duration, 4);
  mvhd += std::string(80, '\0');
  std::string tkhd(76, '\0');
  big(tkhd, uint64_t(width) << 16, 4);
  big(tkhd, uint64_t(height) << 16, 4);
  std::string stsz(4, '\0');
  big(stsz, 0, 4);  // sizes differ
  big(stsz, frames, 4);
  const std::string track =
      box("tkhd", tkhd) +
      box("mdia", box("minf", box("stbl", box("stsz", stsz + std::string(4 * frames, '\0')))));
  return box("ftyp", "isom" + std::string(4, '\0')) + box("moov", box("mvhd", mvhd) + box("trak", track)) +
         box("mdat", "");
}

}  // namespace test_support
