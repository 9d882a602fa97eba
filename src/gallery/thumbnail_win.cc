// MakeThumbnail over the Windows Imaging Component: the photo decoded and
// scaled in one pass (its JPEG decoder scales in the DCT where it can),
// turned upright as its EXIF orientation says, encoded as JPEG in memory.
#include "gallery/thumbnail.h"

#include <windows.h>
#include <objbase.h>
#include <propidl.h>
#include <wincodec.h>

#include <algorithm>

#include "gallery/picture_scale.h"
#include "text/wide_path.h"

namespace qz {
namespace {

constexpr float kThumbnailQuality = 0.80f;

// Releases a COM interface at the end of its scope.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_ != nullptr) p_->Release();
  }
  // Not copyable, since two owners would each call Release for one reference.
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  // For functions that return an interface through a pointer. It does not release what is already
  // held, so use it once per object.
  T** put() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// COM for this thread for the length of one call; balanced only when this
// call started it.
class ComScope {
 public:
  // S_FALSE, COM already running here in the same mode, counts as success and needs its
  // CoUninitialize too. When the thread already uses another mode the call fails, nothing is
  // balanced, and the work goes on with the COM that is there.
  ComScope() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComScope() {
    if (started_) CoUninitialize();
  }

 private:
  bool started_;
};

std::string Failed(const char* step, HRESULT hr) {
  char code[16];
  wsprintfA(code, "0x%08lX", static_cast<unsigned long>(hr));
  return std::string("not a picture that can be read (") + step + ": " + code + ")";
}

// Whatever goes wrong here yields 1, so a photo without readable metadata is shown unturned
// instead of failing.
int OrientationOf(IWICBitmapFrameDecode* frame) {
  Com<IWICMetadataQueryReader> reader;
  if (FAILED(frame->GetMetadataQueryReader(reader.put()))) return 1;
  PROPVARIANT value;
  PropVariantInit(&value);
  int orientation = 1;
  // The type is checked before uiVal is read, because the value is a union. 274 is 0x0112, the tag
  // ExifOrientation looks for.
  if (SUCCEEDED(reader->GetMetadataByName(L"/app1/ifd/{ushort=274}", &value)) &&
      value.vt == VT_UI2 && value.uiVal >= 1 && value.uiVal <= 8) {
    orientation = value.uiVal;
  }
  PropVariantClear(&value);
  return orientation;
}

}  // namespace

// Builds a chain of frame, scaler and converter that does its work when CopyPixels pulls the rows,
// then turns the pixels and encodes them into a memory stream. *jpeg is assigned only after every
// step has succeeded.
bool MakeThumbnail(const std::string& source, int box, std::string* jpeg, std::string* error) {
  // Declared first so that it is destroyed last: the interfaces below must be released before
  // CoUninitialize.
  ComScope com;
  Com<IWICImagingFactory> factory;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put()));
  if (FAILED(hr)) return *error = Failed("imaging component", hr), false;
  Com<IWICBitmapDecoder> decoder;
  hr = factory->CreateDecoderFromFilename(WidePath(source).c_str(), nullptr, GENERIC_READ,
                                          WICDecodeMetadataCacheOnDemand, decoder.put());
  if (FAILED(hr)) return *error = Failed("open", hr), false;
  Com<IWICBitmapFrameDecode> frame;
  hr = decoder->GetFrame(0, frame.put());
  if (FAILED(hr)) return *error = Failed("frame", hr), false;
  UINT width = 0, height = 0;
  hr = frame->GetSize(&width, &height);
  if (FAILED(hr)) return *error = Failed("size", hr), false;
  int w = 0, h = 0;
  // Fitted before the turn, which is enough because the box is square: 360 x 270 turned to 270 x
  // 360 still fits.
  FitInBox(static_cast<int>(width), static_cast<int>(height), box, &w, &h);

  Com<IWICBitmapScaler> scaler;
  hr = factory->CreateBitmapScaler(scaler.put());
  if (SUCCEEDED(hr))
    hr = scaler->Initialize(frame.get(), static_cast<UINT>(w), static_cast<UINT>(h),
                            WICBitmapInterpolationModeFant);
  if (FAILED(hr)) return *error = Failed("scale", hr), false;
  Com<IWICFormatConverter> converter;
  // Photos may decode to grey or other layouts; the converter makes them the 3 bytes per pixel
  // that RgbPixels and Upright work with.
  hr = factory->CreateFormatConverter(converter.put());
  if (SUCCEEDED(hr))
    hr = converter->Initialize(scaler.get(), GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone,
                               nullptr, 0.0, WICBitmapPaletteTypeCustom);
  if (FAILED(hr)) return *error = Failed("convert", hr), false;
  RgbPixels small{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3)};
  // Rows are packed without padding, as Upright indexes them: 360 x 270 has a stride of 1080 and
  // 291600 bytes.
  hr = converter->CopyPixels(nullptr, static_cast<UINT>(w * 3), static_cast<UINT>(small.bytes.size()),
                             small.bytes.data());
  if (FAILED(hr)) return *error = Failed("decode", hr), false;
  // Upright turns pixels of 3 bytes whatever their order: BGR stays BGR.
  const RgbPixels upright = Upright(small, OrientationOf(frame.get()));

  Com<IStream> stream;
  // TRUE makes the stream free its memory block on its last release, so the block is not freed
  // here.
  hr = CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
  if (FAILED(hr)) return *error = Failed("memory", hr), false;
  Com<IWICBitmapEncoder> encoder;
  // From here each step runs only if those before it succeeded, and the first failure is reported
  // once, after the commits.
  hr = factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.put());
  if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
  Com<IWICBitmapFrameEncode> out;
  Com<IPropertyBag2> options;
  if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(out.put(), options.put());
  // The quality has to be in the property bag before the frame's Initialize, which takes the
  // options.
  if (SUCCEEDED(hr) && options.get() != nullptr) {
    PROPBAG2 option = {};
    option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT quality;
    VariantInit(&quality);
    quality.vt = VT_R4;
    quality.fltVal = kThumbnailQuality;
    options->Write(1, &option, &quality);  // the default quality when refused
  }
  if (SUCCEEDED(hr)) hr = out->Initialize(options.get());
  if (SUCCEEDED(hr))
    hr = out->SetSize(static_cast<UINT>(upright.width), static_cast<UINT>(upright.height));
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (SUCCEEDED(hr)) hr = out->SetPixelFormat(&format);
  // SetPixelFormat may put the nearest format the encoder supports into format. Any other than
  // 24-bit BGR would misread the bytes passed to WritePixels, so it counts as a failure.
  if (SUCCEEDED(hr) && format != GUID_WICPixelFormat24bppBGR) hr = E_FAIL;
  if (SUCCEEDED(hr))
    hr = out->WritePixels(static_cast<UINT>(upright.height), static_cast<UINT>(upright.width * 3),
                          static_cast<UINT>(upright.bytes.size()),
                          const_cast<BYTE*>(upright.bytes.data()));
  // The frame is committed before its container; the stream holds the whole JPEG only after both.
  if (SUCCEEDED(hr)) hr = out->Commit();
  if (SUCCEEDED(hr)) hr = encoder->Commit();
  if (FAILED(hr)) return *error = Failed("encode", hr), false;

  STATSTG stat = {};
  HGLOBAL memory = nullptr;
  // The length comes from the stream, since the memory block behind it can be larger than what was
  // written.
  hr = stream->Stat(&stat, STATFLAG_NONAME);
  if (SUCCEEDED(hr)) hr = GetHGlobalFromStream(stream.get(), &memory);
  if (FAILED(hr)) return *error = Failed("memory", hr), false;
  const void* bytes = GlobalLock(memory);
  if (bytes == nullptr) return *error = Failed("memory", E_OUTOFMEMORY), false;
  // Copied while the block is locked and the stream still owns it; both go away when this call
  // returns.
  jpeg->assign(static_cast<const char*>(bytes), static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return true;
}

}  // namespace qz
