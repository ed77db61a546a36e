/*
 * Qt Multimedia version of IWavePlayer. Play builds an audio format from the sound's header,
 * checks that the default output takes it, copies the samples into an in-memory buffer and starts
 * a sink reading from it. Stop and the destructor release the sink and the buffer, and each Play
 * stops first, so at most one sound plays per player.
 */
#include "platform/WavePlayer.h"

#include "level/base/Messages.h"
#include "level/formats/resources/WavSound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>

namespace mox {

namespace {

class TQtWavePlayer : public IWavePlayer {
public:
  ~TQtWavePlayer() override { Stop(); }

  void Play(const TWavSound& sound) override {
    Stop();
    QAudioFormat format;
    format.setChannelCount(sound.Channels);
    format.setSampleRate(static_cast<int>(sound.SampleRate));
    // 8-bit samples are unsigned and 16-bit samples signed; every other width is taken as 32-bit
    // signed.
    switch (sound.BitsPerSample) {
    case 8:
      format.setSampleFormat(QAudioFormat::UInt8);
      break;
    case 16:
      format.setSampleFormat(QAudioFormat::Int16);
      break;
    default:
      format.setSampleFormat(QAudioFormat::Int32);
      break;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
      PanMessage(mkInfo, "Cannot play sound: there is no audio output");
      return;
    }
    if (!device.isFormatSupported(format)) {
      PanMessage(mkInfo, "Cannot play sound: the audio output does not take its format");
      return;
    }
    buffer_ = std::make_unique<QBuffer>();
    // QByteArray copies the samples, so the sound need not outlive Play.
    buffer_->setData(QByteArray(reinterpret_cast<const char*>(sound.Samples.data()),
                                static_cast<qsizetype>(sound.Samples.size())));
    buffer_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(buffer_.get());
  }

  void Stop() override {
    // The sink is stopped before it and its buffer are freed.
    if (sink_) sink_->stop();
    sink_.reset();
    buffer_.reset();
  }

private:
  // The sink reads from the buffer, so it goes first.
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QAudioSink> sink_;
};

} // namespace

std::unique_ptr<IWavePlayer> CreateQtWavePlayer() {
  return std::make_unique<TQtWavePlayer>();
}

} // namespace mox
