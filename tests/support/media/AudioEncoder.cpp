/*
 * Encodes float samples, one vector per channel, into an M4A or MP3 file through FFmpeg.
 * EncodeAudioFile checks the input and then takes one FileEncoder through Open, Encode and Finish,
 * stopping at the first step that fails. Open sets up the codec, the muxer and the header; Encode
 * cuts the samples into frames and passes the resulting packets to the muxer; Finish drains the
 * codec and writes the trailer. Built without FFmpeg, both public functions just answer false.
 */
#include "support/media/AudioEncoder.h"

#if ZT5_HAVE_FFMPEG
#include "native/media/ffmpeg/FfmpegHandles.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#endif

namespace mediatest {

#if ZT5_HAVE_FFMPEG

namespace {

using namespace native::ffmpeg;

// A 1x1 PNG: enough for a cover-art stream that the reader must step over.
constexpr uint8_t kCoverPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
    0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

const AVCodec* FindEncoder(EncodedFormat format)
{
    if (format == EncodedFormat::kM4a) return avcodec_find_encoder(AV_CODEC_ID_AAC);
    // FFmpeg has no MP3 encoder of its own; Debian's build wraps LAME.
    return avcodec_find_encoder(AV_CODEC_ID_MP3);
}

const char* MuxerName(EncodedFormat format)
{
    return format == EncodedFormat::kM4a ? "ipod" : "mp3";
}

// Prefers planar float, then the first planar 16- or 32-bit integer format the codec lists. Other
// formats are turned down, since FillFrame can write only these three. A null list states no
// restriction, so float is tried.
AVSampleFormat PickSampleFormat(const AVCodec* codec)
{
    if (codec->sample_fmts == nullptr) return AV_SAMPLE_FMT_FLTP;
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_FLTP) return *f;
    }
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_S16P || *f == AV_SAMPLE_FMT_S32P) return *f;
    }
    return AV_SAMPLE_FMT_NONE;
}

// Takes FFmpeg's default layout for the channel count if the codec lists it, or else the first
// listed layout with as many channels; false when there is none.
bool PickLayout(const AVCodec* codec, int channels, AVChannelLayout& layout)
{
    av_channel_layout_default(&layout, channels);
    if (codec->ch_layouts == nullptr) return true;
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels != 0; ++l) {
        if (av_channel_layout_compare(l, &layout) == 0) return true;
    }
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels != 0; ++l) {
        if (l->nb_channels == channels) return av_channel_layout_copy(&layout, l) >= 0;
    }
    return false;
}

// Copies count samples starting at first; positions from count up to nb_samples become silence,
// which pads a short last frame.
void FillFrame(AVFrame& frame, const std::vector<std::vector<float>>& channels, size_t first, int count)
{
    for (size_t c = 0; c < channels.size(); ++c) {
        for (int i = 0; i < frame.nb_samples; ++i) {
            const float value = i < count ? std::clamp(channels[c][first + static_cast<size_t>(i)], -1.0f, 1.0f) : 0.0f;
            switch (frame.format) {
            case AV_SAMPLE_FMT_FLTP:
                reinterpret_cast<float*>(frame.extended_data[c])[i] = value;
                break;
            case AV_SAMPLE_FMT_S16P:
                // With the default rounding mode, 0.5 gives 16383.5 and is stored as 16384; -1 is
                // stored as -32767.
                reinterpret_cast<int16_t*>(frame.extended_data[c])[i] = static_cast<int16_t>(std::lrint(value * 32767.0f));
                break;
            default:
                // Scaled in double, because a float can't hold 2147483647: it would round up to
                // 2147483648, which doesn't fit in int32_t.
                reinterpret_cast<int32_t*>(frame.extended_data[c])[i] =
                    static_cast<int32_t>(std::lrint(static_cast<double>(value) * 2147483647.0));
                break;
            }
        }
    }
}

class FileEncoder {
public:
    bool Open(const std::string& path, EncodedFormat format, int sampleRate, int channelCount,
              const EncodeOptions& options)
    {
        const AVCodec* codec = FindEncoder(format);
        if (codec == nullptr || (options.coverArtFirst && format != EncodedFormat::kMp3)) return false;
        AVFormatContext* raw = nullptr;
        // The muxer is chosen by name, so the extension of path doesn't matter.
        if (avformat_alloc_output_context2(&raw, nullptr, MuxerName(format), path.c_str()) < 0) return false;
        m_output.reset(raw);

        // Stream indexes follow the order of creation, so a cover gets index 0 and the audio 1.
        // The streams must exist before the header is written, and packets may only follow it.
        if (options.coverArtFirst && !AddCover()) return false;
        if (!AddAudio(codec, sampleRate, channelCount, options.bitRate)) return false;
        if (avio_open(&m_output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
        if (avformat_write_header(m_output.get(), nullptr) < 0) return false;
        return !options.coverArtFirst || WriteCover();
    }

    bool Encode(const std::vector<std::vector<float>>& channels)
    {
        FramePtr frame(av_frame_alloc());
        if (!frame) return false;
        const size_t total = channels.empty() ? 0 : channels[0].size();
        const bool takesShortFrame =
            (m_codec->codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
        // With 1152 samples a frame, 2500 samples make frames starting at 0, 1152 and 2304. The
        // last has 196 left: a codec that takes short frames gets just those, any other gets 956
        // zeros after them.
        const int frameSize = m_codec->frame_size > 0 ? m_codec->frame_size : 1152;
        for (size_t first = 0; first < total; first += static_cast<size_t>(frameSize)) {
            const int count = static_cast<int>(std::min<size_t>(static_cast<size_t>(frameSize), total - first));
            frame->nb_samples = takesShortFrame ? count : frameSize;
            frame->format = m_codec->sample_fmt;
            frame->sample_rate = m_codec->sample_rate;
            if (av_channel_layout_copy(&frame->ch_layout, &m_codec->ch_layout) < 0) return false;
            // Format, sample count and layout must be set before the buffer is allocated. They are
            // set anew in each round because av_frame_unref resets them.
            if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
            FillFrame(*frame, channels, first, count);
            frame->pts = static_cast<int64_t>(first);
            const bool sent = avcodec_send_frame(m_codec.get(), frame.get()) >= 0;
            av_frame_unref(frame.get());
            if (!sent || !WritePackets()) return false;
        }
        return true;
    }

    bool Finish()
    {
        // A null frame tells the codec that the input has ended, so WritePackets can fetch what it
        // still holds back. Those packets must reach the muxer before the trailer.
        if (avcodec_send_frame(m_codec.get(), nullptr) < 0 || !WritePackets()) return false;
        return av_write_trailer(m_output.get()) >= 0;
    }

private:
    bool AddCover()
    {
        AVStream* stream = avformat_new_stream(m_output.get(), nullptr);
        if (stream == nullptr) return false;
        stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        stream->codecpar->codec_id = AV_CODEC_ID_PNG;
        stream->codecpar->width = 1;
        stream->codecpar->height = 1;
        stream->disposition |= AV_DISPOSITION_ATTACHED_PIC;
        m_coverIndex = stream->index;
        return true;
    }

    bool AddAudio(const AVCodec* codec, int sampleRate, int channelCount, int bitRate)
    {
        m_codec.reset(avcodec_alloc_context3(codec));
        if (!m_codec) return false;
        m_codec->sample_fmt = PickSampleFormat(codec);
        if (m_codec->sample_fmt == AV_SAMPLE_FMT_NONE) return false;
        if (!PickLayout(codec, channelCount, m_codec->ch_layout)) return false;
        m_codec->sample_rate = sampleRate;
        m_codec->bit_rate = bitRate;
        m_codec->time_base = AVRational{1, sampleRate};
        // Must be set before avcodec_open2: such containers keep the codec's setup data in their
        // header and not in the packets.
        if (m_output->oformat->flags & AVFMT_GLOBALHEADER) m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(m_codec.get(), codec, nullptr) < 0) return false;

        AVStream* stream = avformat_new_stream(m_output.get(), nullptr);
        if (stream == nullptr) return false;
        if (avcodec_parameters_from_context(stream->codecpar, m_codec.get()) < 0) return false;
        stream->time_base = m_codec->time_base;
        m_audioIndex = stream->index;
        return true;
    }

    bool WriteCover()
    {
        PacketPtr packet(av_packet_alloc());
        if (!packet || av_new_packet(packet.get(), sizeof kCoverPng) < 0) return false;
        std::memcpy(packet->data, kCoverPng, sizeof kCoverPng);
        packet->stream_index = m_coverIndex;
        packet->flags |= AV_PKT_FLAG_KEY;
        return av_interleaved_write_frame(m_output.get(), packet.get()) >= 0;
    }

    bool WritePackets()
    {
        PacketPtr packet(av_packet_alloc());
        if (!packet) return false;
        for (;;) {
            const int result = avcodec_receive_packet(m_codec.get(), packet.get());
            // EAGAIN means the codec wants more input, EOF that it is fully drained; both end the
            // loop normally.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (result < 0) return false;
            // avformat_write_header may replace the time base asked for in AddAudio, so timestamps
            // are converted. At 44100 Hz, 44100 becomes 1000 if the stream counts milliseconds.
            av_packet_rescale_ts(packet.get(), m_codec->time_base, m_output->streams[m_audioIndex]->time_base);
            packet->stream_index = m_audioIndex;
            if (av_interleaved_write_frame(m_output.get(), packet.get()) < 0) return false;
        }
    }

    // The codec is freed after the output, whose trailer may still refer to its parameters.
    CodecContextPtr m_codec;
    OutputContextPtr m_output;
    int m_audioIndex = -1;
    int m_coverIndex = -1;
};

}  // namespace

bool HasAudioEncoder(EncodedFormat format)
{
    return FindEncoder(format) != nullptr && av_guess_format(MuxerName(format), nullptr, nullptr) != nullptr;
}

bool EncodeAudioFile(const std::string& path, EncodedFormat format, int sampleRate,
                     const std::vector<std::vector<float>>& channels, const EncodeOptions& options)
{
    if (channels.empty() || sampleRate <= 0) return false;
    // Encode takes the length from channels[0] and FillFrame indexes every channel by it, so a
    // shorter one would be read past its end.
    for (const auto& channel : channels) {
        if (channel.size() != channels[0].size()) return false;
    }
    // The log level applies to the whole process and stays in force after the call.
    av_log_set_level(AV_LOG_QUIET);
    FileEncoder encoder;
    return encoder.Open(path, format, sampleRate, static_cast<int>(channels.size()), options) &&
           encoder.Encode(channels) && encoder.Finish();
}

#else  // built without FFmpeg

bool HasAudioEncoder(EncodedFormat)
{
    return false;
}

bool EncodeAudioFile(const std::string&, EncodedFormat, int, const std::vector<std::vector<float>>&,
                     const EncodeOptions&)
{
    return false;
}

#endif

}  // namespace mediatest
