#pragma once

#include <cstdint>

// Row kernels of the offscreen compositing. Pixels are blue, green, red, alpha bytes with
// straight alpha. Each kernel works on count pixels; source and target rows do not overlap.
//
// Alpha blend, per pixel, with S the source and D the target, on unsigned 32-bit integers:
//   a16 = S.alpha x 256 + 255
//   c   = ((S.c x 256 + 255) x a16 + (D.c x 256 + 255) x (65535 - a16)) >> 24   (blue, green, red)
//   alpha = min(255, S.alpha + D.alpha + 1)
// The kernels compute the same values exactly in 16 bits:
//   c = (S.c x A + D.c x (255 - A) + S.c + 254) >> 8
// since 65535 - a16 = (255 - A) x 256 and the widened terms differ from that by less than one
// unit of the final shift.
void VokBlendAlphaRow(uint8_t* target, const uint8_t* source, int32_t count);

// The same blend with the source alpha replaced by trunc(opacity x alpha), opacity in [0, 1].
void VokBlendOpacityRow(uint8_t* target, const uint8_t* source, int32_t count, float opacity);

// Where the source alpha is not 0, each of blue, green, red and alpha of the target becomes the
// larger of target and source.
void VokLightenRow(uint8_t* target, const uint8_t* source, int32_t count);

// The blend of one pixel (ARGB words) computed literally from the widened formula; for tests.
uint32_t VokBlendAlphaReference(uint32_t source, uint32_t target);
uint32_t VokBlendOpacityReference(uint32_t source, uint32_t target, float opacity);

// Which row kernels run: "avx2", "sse2" or "scalar". Tests may force the plain one.
const char* VokBlendKernelName();
void VokForceScalarBlend(bool scalar);
