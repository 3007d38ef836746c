#include "platform/win32/WicPngDecoder.h"

#include <wincodec.h>

#include <climits>

#include "platform/win32/ComPtr.h"

namespace {

// Frames are at most a few hundred pixels a side; the limit keeps a broken or hostile file from
// asking for gigabytes.
constexpr UINT kMaxSide = 8192;

// The 8-byte PNG signature: WIC would otherwise accept any format it knows (BMP, GIF, JPEG...).
bool IsPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < sizeof kSignature) return false;
  for (std::size_t i = 0; i < sizeof kSignature; ++i) {
    if (bytes[i] != kSignature[i]) return false;
  }
  return true;
}

}  // namespace

WicPngDecoder::WicPngDecoder() {
  if (com_.Ok()) {
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                     reinterpret_cast<void**>(&factory_));
    CoGetClassObject(CLSID_WICPngDecoder, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                     reinterpret_cast<void**>(&pngDecoderClass_));
  }
}

WicPngDecoder::~WicPngDecoder() {
  if (pngDecoderClass_ != nullptr) pngDecoderClass_->Release();
  if (factory_ != nullptr) factory_->Release();
}

bool WicPngDecoder::Decode(std::span<const std::uint8_t> png, DecodedImage& out) const {
  out = DecodedImage{};
  if (factory_ == nullptr || pngDecoderClass_ == nullptr || !IsPng(png) || png.size() > UINT_MAX) {
    return false;
  }

  ComPtr<IWICStream> stream;
  if (FAILED(factory_->CreateStream(stream.Put())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()),
                                          static_cast<DWORD>(png.size())))) {
    return false;
  }
  // The PNG decoder from its class, not found from the stream: finding it makes WIC walk every
  // registered decoder in the registry, which at each frame of an act was a third of what the
  // idle program asked of the Wine server. The signature is checked above.
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(pngDecoderClass_->CreateInstance(nullptr, IID_IWICBitmapDecoder,
                                              reinterpret_cast<void**>(decoder.Put()))) ||
      FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand))) {
    return false;
  }
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.Put()))) return false;
  UINT width = 0;
  UINT height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMaxSide ||
      height > kMaxSide) {
    return false;
  }
  // Straight (not premultiplied) BGRA: the skin premultiplies with its own rounding. The
  // factory's own converter: WICConvertBitmapSource would search the registered converters in
  // the registry at every frame, as finding the decoder did.
  ComPtr<IWICFormatConverter> converted;
  if (FAILED(factory_->CreateFormatConverter(converted.Put())) ||
      FAILED(converted->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return false;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  const UINT stride = width * 4;
  if (FAILED(converted->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                   pixels.data()))) {
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.bgra = std::move(pixels);
  return true;
}
