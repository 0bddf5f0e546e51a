/*
 * Streams float frames into a WAV file through libsndfile. The constructor opens it, write appends
 * frames as they come, and finish closes it and tells whether a write or the close failed.
 */
#include "engine/audio/audio_file_writer.h"

#include <sndfile.h>

#include "engine/audio/audio_format.h"

namespace engine {

AudioFileWriter::AudioFileWriter(const std::string& path) {
  SF_INFO info{};
  info.samplerate = audio_format::kRate;
  info.channels = audio_format::kChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
  // The header's peak chunk holds a time stamp, which would make two runs differ.
  if (file_) sf_command(static_cast<SNDFILE*>(file_), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

AudioFileWriter::~AudioFileWriter() { finish(); }

void AudioFileWriter::write(const float* frames, int count) {
  if (file_ && sf_writef_float(static_cast<SNDFILE*>(file_), frames, count) != count) failed_ = true;
}

bool AudioFileWriter::finish() {
  if (file_ && sf_close(static_cast<SNDFILE*>(file_)) != 0) failed_ = true;
  // With the handle cleared, a second finish, such as the destructor's, closes nothing.
  file_ = nullptr;
  return !failed_;
}

}  // namespace engine
