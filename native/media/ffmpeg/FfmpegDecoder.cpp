#include "native/media/ffmpeg/FfmpegDecoder.h"

#include "native/media/ffmpeg/FfmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace native::ffmpeg {

namespace {

// Only these demuxers may open a file: the MP3 one and the one for MP4/M4A (named "mov,mp4,...").
constexpr const char* kAllowedFormats = "mp3,mov";

void SilenceLibraryLog()
{
    // The editor writes no log; FFmpeg would otherwise print every damaged frame to stderr.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Opens the path with the file protocol and the allowed demuxers only.
DecodeStatus OpenInput(const std::string& path, FormatContextPtr& format)
{
    AVDictionary* rawOptions = nullptr;
    av_dict_set(&rawOptions, "protocol_whitelist", "file", 0);
    av_dict_set(&rawOptions, "format_whitelist", kAllowedFormats, 0);
    // An MP4 may point at other files through data references; never follow them.
    av_dict_set(&rawOptions, "enable_drefs", "0", 0);
    DictionaryPtr options(rawOptions);

    // The "file:" prefix makes the whole path a file name, whatever it looks like
    // ("concat:...", "http://...", "a|b").
    const std::string url = "file:" + path;
    AVFormatContext* raw = nullptr;
    AVDictionary* pending = options.release();
    const int result = avformat_open_input(&raw, url.c_str(), nullptr, &pending);
    options.reset(pending);
    if (result < 0) return result == AVERROR(ENOMEM) ? DecodeStatus::kOutOfMemory : DecodeStatus::kOpenFailed;
    format.reset(raw);
    return DecodeStatus::kOk;
}

DecodeStatus OpenDecoder(AVFormatContext* format, int& streamIndex, CodecContextPtr& codec)
{
    // The MP3 demuxer leaves rate and channels to be found from the first frames.
    if (avformat_find_stream_info(format, nullptr) < 0) return DecodeStatus::kDecoderFailed;
    const AVCodec* decoder = nullptr;
    // The best audio stream: files often carry cover art as a video stream, sometimes first.
    streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (streamIndex == AVERROR_STREAM_NOT_FOUND) return DecodeStatus::kNoAudioStream;
    if (streamIndex < 0 || decoder == nullptr) return DecodeStatus::kDecoderFailed;

    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec) return DecodeStatus::kOutOfMemory;
    if (avcodec_parameters_to_context(codec.get(), format->streams[streamIndex]->codecpar) < 0) {
        return DecodeStatus::kDecoderFailed;
    }
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return DecodeStatus::kDecoderFailed;
    // Everything else in the file is skipped by the demuxer.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != streamIndex) format->streams[i]->discard = AVDISCARD_ALL;
    }
    return DecodeStatus::kOk;
}

// Converts decoded frames of any format, rate and layout to planar float at the output rate and
// appends them to the caller's buffers until they are full. The resampler writes into a scratch
// buffer sized for each call, so that it never has to hold back output of its own.
class FrameConverter {
public:
    FrameConverter(DecodedAudio& audio, size_t capacity) : m_audio(audio), m_capacity(capacity) {}
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;
    ~FrameConverter() { av_channel_layout_uninit(&m_inputLayout); }

    bool IsFull() const { return m_audio.frames >= m_capacity; }
    bool OutOfMemory() const { return m_outOfMemory; }

    // False when the resampler cannot be set up or fails.
    bool Convert(const AVFrame& frame)
    {
        if (frame.nb_samples <= 0 || frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0) return true;
        if (!MatchesInput(frame)) {
            if (!Drain() || !Configure(frame)) return false;
        }
        const auto format = static_cast<AVSampleFormat>(frame.format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        const int planes = planar ? frame.ch_layout.nb_channels : 1;
        if (planes > AV_NUM_DATA_POINTERS && frame.extended_data == frame.data) return false;
        const size_t stride = static_cast<size_t>(av_get_bytes_per_sample(format)) *
                              static_cast<size_t>(planar ? 1 : frame.ch_layout.nb_channels);
        // Pieces small enough that even a very low input rate keeps the scratch buffer small.
        const int piece = std::max(1, static_cast<int>(int64_t{kScratchFrames} * m_inputRate / kDecodedSampleRate));
        std::vector<const uint8_t*> input(static_cast<size_t>(planes));
        for (int done = 0; done < frame.nb_samples && !IsFull(); done += piece) {
            for (int p = 0; p < planes; ++p) input[static_cast<size_t>(p)] = frame.extended_data[p] + static_cast<size_t>(done) * stride;
            if (!Run(input.data(), std::min(piece, frame.nb_samples - done))) return false;
        }
        return true;
    }

    // Takes what the resampler still holds once the input has ended.
    bool Drain()
    {
        if (!m_resampler) return true;
        while (!IsFull()) {
            const int before = static_cast<int>(m_audio.frames);
            if (!Run(nullptr, 0)) return false;
            if (static_cast<int>(m_audio.frames) == before) break;
        }
        return true;
    }

private:
    static constexpr int kScratchFrames = 32768;

    // One call of the resampler; appends what fits.
    bool Run(const uint8_t** input, int count)
    {
        const int bound = swr_get_out_samples(m_resampler.get(), count);
        if (bound < 0) return false;
        if (bound == 0) return swr_convert(m_resampler.get(), nullptr, 0, input, count) >= 0;
        uint8_t* output[2] = {};
        for (int c = 0; c < m_audio.channels; ++c) {
            if (!Grow(m_scratch[c], static_cast<size_t>(bound))) return false;
            output[c] = reinterpret_cast<uint8_t*>(m_scratch[c].data());
        }
        const int produced = swr_convert(m_resampler.get(), output, bound, input, count);
        if (produced < 0) return false;
        const size_t taken = std::min(static_cast<size_t>(produced), m_capacity - m_audio.frames);
        for (int c = 0; c < m_audio.channels; ++c) {
            std::copy_n(m_scratch[c].begin(), taken, m_audio.channelData[c].begin() + static_cast<std::ptrdiff_t>(m_audio.frames));
        }
        m_audio.frames += taken;
        return true;
    }

    bool MatchesInput(const AVFrame& frame) const
    {
        return m_resampler && frame.format == m_inputFormat && frame.sample_rate == m_inputRate &&
               av_channel_layout_compare(&frame.ch_layout, &m_inputLayout) == 0;
    }

    bool Configure(const AVFrame& frame)
    {
        m_resampler.reset();
        av_channel_layout_uninit(&m_inputLayout);
        if (av_channel_layout_copy(&m_inputLayout, &frame.ch_layout) < 0) return false;
        m_inputFormat = frame.format;
        m_inputRate = frame.sample_rate;

        // A layout without named channels cannot be mixed down; take the usual one for its count.
        AVChannelLayout mixLayout{};
        if (m_inputLayout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&mixLayout, m_inputLayout.nb_channels);
        } else if (av_channel_layout_copy(&mixLayout, &m_inputLayout) < 0) {
            return false;
        }
        ChannelLayoutGuard mixGuard(mixLayout);

        if (m_audio.channels == 0) {
            m_audio.channels = mixLayout.nb_channels == 1 ? 1 : 2;
            for (int c = 0; c < m_audio.channels; ++c) {
                if (!Grow(m_audio.channelData[c], m_capacity)) return false;
            }
        }
        AVChannelLayout outputLayout{};
        av_channel_layout_default(&outputLayout, m_audio.channels);
        ChannelLayoutGuard outputGuard(outputLayout);

        // The soxr engine: the default one aliases audibly when it converts 44.1 kHz to 48 kHz.
        for (const int engine : {SWR_ENGINE_SOXR, SWR_ENGINE_SWR}) {
            SwrContext* raw = nullptr;
            if (swr_alloc_set_opts2(&raw, &outputLayout, AV_SAMPLE_FMT_FLTP, kDecodedSampleRate, &mixLayout,
                                    static_cast<AVSampleFormat>(m_inputFormat), m_inputRate, 0, nullptr) < 0) {
                return false;
            }
            ResamplerPtr resampler(raw);
            av_opt_set_int(resampler.get(), "resampler", engine, 0);
            if (swr_init(resampler.get()) >= 0) {
                m_resampler = std::move(resampler);
                return true;
            }
        }
        return false;
    }

    bool Grow(std::vector<float>& buffer, size_t size)
    {
        if (buffer.size() >= size) return true;
        try {
            buffer.resize(size);
        } catch (const std::exception&) {  // bad_alloc, or a length beyond what a vector holds
            m_outOfMemory = true;
            return false;
        }
        return true;
    }

    DecodedAudio& m_audio;
    size_t m_capacity;
    ResamplerPtr m_resampler;
    AVChannelLayout m_inputLayout{};
    int m_inputFormat = -1;
    int m_inputRate = 0;
    std::vector<float> m_scratch[2];
    bool m_outOfMemory = false;
};

// Receives every frame the decoder has ready; false on a failure that ends the decoding.
bool ReceiveFrames(AVCodecContext* codec, AVFrame* frame, FrameConverter& converter, bool& decodedAny)
{
    while (!converter.IsFull()) {
        const int result = avcodec_receive_frame(codec, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result == AVERROR(ENOMEM)) return false;
        if (result < 0) continue;  // a damaged frame: go on with the next one
        decodedAny = true;
        const bool converted = converter.Convert(*frame);
        av_frame_unref(frame);
        if (!converted) return false;
    }
    return true;
}

DecodeStatus DecodeStream(AVFormatContext* format, int streamIndex, AVCodecContext* codec, size_t maxFrames,
                          DecodedAudio& audio)
{
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return DecodeStatus::kOutOfMemory;

    FrameConverter converter(audio, maxFrames);
    bool decodedAny = false;
    bool ok = true;
    while (ok && !converter.IsFull()) {
        // A read error past the start is taken as the end of a cut-off file.
        if (av_read_frame(format, packet.get()) < 0) break;
        if (packet->stream_index == streamIndex) {
            const int sent = avcodec_send_packet(codec, packet.get());
            if (sent == AVERROR(ENOMEM)) ok = false;
            // A damaged packet is skipped; its neighbours may still decode.
            if (ok) ok = ReceiveFrames(codec, frame.get(), converter, decodedAny);
        }
        av_packet_unref(packet.get());
    }
    if (ok && !converter.IsFull()) {
        avcodec_send_packet(codec, nullptr);
        ok = ReceiveFrames(codec, frame.get(), converter, decodedAny);
        if (ok) ok = converter.Drain();
    }
    if (converter.OutOfMemory()) return DecodeStatus::kOutOfMemory;
    if (!ok) return DecodeStatus::kDecoderFailed;
    if (!decodedAny || audio.channels == 0) return DecodeStatus::kDecoderFailed;
    return DecodeStatus::kOk;
}

void ClearAudio(DecodedAudio& audio)
{
    audio.channels = 0;
    audio.frames = 0;
    for (auto& data : audio.channelData) std::vector<float>().swap(data);
}

}  // namespace

bool DecodersPresent()
{
    return avcodec_find_decoder(AV_CODEC_ID_MP3) != nullptr && avcodec_find_decoder(AV_CODEC_ID_AAC) != nullptr;
}

DecodeStatus DecodeFile(const std::string& path, size_t maxFrames, DecodedAudio& audio)
{
    ClearAudio(audio);
    SilenceLibraryLog();

    // Regular files only: a device or a pipe could block or never end.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return DecodeStatus::kOpenFailed;

    FormatContextPtr format;
    DecodeStatus status = OpenInput(path, format);
    int streamIndex = -1;
    CodecContextPtr codec;
    if (status == DecodeStatus::kOk) status = OpenDecoder(format.get(), streamIndex, codec);
    if (status == DecodeStatus::kOk && maxFrames > 0) {
        try {
            status = DecodeStream(format.get(), streamIndex, codec.get(), maxFrames, audio);
        } catch (const std::bad_alloc&) {
            status = DecodeStatus::kOutOfMemory;
        }
    }
    if (status != DecodeStatus::kOk) {
        ClearAudio(audio);
        return status;
    }
    for (int c = 0; c < audio.channels; ++c) audio.channelData[c].resize(audio.frames);
    return status;
}

}  // namespace native::ffmpeg
