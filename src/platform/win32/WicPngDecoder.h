#pragma once
// The PNG service over the Windows Imaging Component: any PNG to straight-alpha BGRA, palette
// and tRNS expanded by the factory's format converter.
#include "platform/win32/ComApartment.h"
#include "services/PngDecoder.h"

struct IClassFactory;
struct IWICImagingFactory;

class WicPngDecoder final : public PngDecoder {
 public:
  WicPngDecoder();
  ~WicPngDecoder() override;
  WicPngDecoder(const WicPngDecoder&) = delete;
  WicPngDecoder& operator=(const WicPngDecoder&) = delete;

  bool Decode(std::span<const std::uint8_t> png, DecodedImage& out) const override;

 private:
  ComApartment com_;
  // Made once: creating the factory costs more than decoding a small frame.
  IWICImagingFactory* factory_ = nullptr;
  // The PNG decoder's class, found once: finding it by name at every frame is a registry search.
  IClassFactory* pngDecoderClass_ = nullptr;
};
