// DecodePngGray over the Windows Imaging Component: its PNG decoder, a
// converter to 32-bit BGRA, and the composition onto white done here.
#include "frontend/png_gray.h"

#include <wincodec.h>
#include <windows.h>

#include <cstring>

namespace qz {
namespace {

constexpr unsigned kMaxSide = 4096;

/// Releases a COM object when the scope ends.
template <typename T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p != nullptr) p->Release();
  }
};

bool IsPng(const std::string& bytes) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool Decode(const std::string& png, GrayImage* gray) {
  Held<IWICImagingFactory> factory;
  Held<IWICStream> stream;
  Held<IWICBitmapDecoder> decoder;
  Held<IWICBitmapFrameDecode> frame;
  Held<IWICFormatConverter> converter;
  UINT width = 0, height = 0;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory.p))) ||
      FAILED(factory.p->CreateStream(&stream.p)) ||
      FAILED(stream.p->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(png.data())),
                                            static_cast<DWORD>(png.size()))) ||
      FAILED(factory.p->CreateDecoderFromStream(stream.p, &GUID_VendorMicrosoft,
                                                WICDecodeMetadataCacheOnDemand, &decoder.p)) ||
      FAILED(decoder.p->GetFrame(0, &frame.p)) || FAILED(frame.p->GetSize(&width, &height))) {
    return false;
  }
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  std::vector<BYTE> bgra(static_cast<size_t>(width) * height * 4);
  if (FAILED(factory.p->CreateFormatConverter(&converter.p)) ||
      FAILED(converter.p->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter.p->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size()),
                                     bgra.data()))) {
    return false;
  }
  gray->width = static_cast<int>(width);
  gray->height = static_cast<int>(height);
  gray->pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < gray->pixels.size(); ++i) {
    const BYTE* p = &bgra[i * 4];
    // Luminance (Rec. 709 weights), then the alpha composition onto white.
    unsigned luma = (2126u * p[2] + 7152u * p[1] + 722u * p[0]) / 10000u;
    unsigned alpha = p[3];
    gray->pixels[i] = static_cast<unsigned char>((luma * alpha + 255u * (255u - alpha)) / 255u);
  }
  return true;
}

}  // namespace

bool DecodePngGray(const std::string& png, GrayImage* gray) {
  if (!IsPng(png)) return false;
  // COM may already be set up on this thread (the window's thread is an
  // apartment of its own); then it is used as it is.
  HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  bool ok = Decode(png, gray);
  if (SUCCEEDED(init)) CoUninitialize();
  return ok;
}

}  // namespace qz
