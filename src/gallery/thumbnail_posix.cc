// MakeThumbnail over libjpeg-turbo: the photo decoded at the smallest of
// its DCT scales (1/2, 1/4, 1/8) that still covers the box, which costs a
// fraction of a full decode, then averaged down, turned upright as its EXIF
// orientation says (as a browser shows the photo itself) and encoded again.
#include "gallery/thumbnail.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "gallery/picture_scale.h"
#include "gallery/whole_file.h"

namespace qz {
namespace {

constexpr std::size_t kMostPhotoBytes = 512u << 20;
constexpr int kThumbnailQuality = 80;

// libjpeg reports an error by calling error_exit, which must not return.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

void NoMessage(j_common_ptr) {}

// What a decode fills, kept off the stack of the function that jumps.
struct Decoded {
  RgbPixels pixels;
  int orientation = 1;
};

bool Decode(const std::string& bytes, int box, Decoded* out, std::string* error) {
  jpeg_decompress_struct info;
  JpegError jerr;
  info.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = ErrorExit;
  jerr.manager.output_message = NoMessage;
  if (setjmp(jerr.jump)) {
    *error = std::string("not a picture that can be read: ") + jerr.message;
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    if (m->marker != JPEG_APP0 + 1) continue;
    const int o = ExifOrientation(
        std::string_view(reinterpret_cast<const char*>(m->data), m->data_length));
    if (o != 1) out->orientation = o;
  }
  const unsigned longest = std::max(info.image_width, info.image_height);
  unsigned denom = 1;
  while (denom < 8 && longest / (denom * 2) >= static_cast<unsigned>(box)) denom *= 2;
  info.scale_num = 1;
  info.scale_denom = denom;
  info.out_color_space = JCS_RGB;
  info.dct_method = JDCT_IFAST;
  info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&info);
  RgbPixels& p = out->pixels;
  p.width = static_cast<int>(info.output_width);
  p.height = static_cast<int>(info.output_height);
  p.bytes.resize(std::size_t(p.width) * p.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &p.bytes[std::size_t(info.output_scanline) * p.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool Encode(const RgbPixels& picture, std::string* jpeg, std::string* error) {
  jpeg_compress_struct info;
  JpegError jerr;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&jerr.manager);
  jerr.manager.error_exit = ErrorExit;
  jerr.manager.output_message = NoMessage;
  if (setjmp(jerr.jump)) {
    *error = std::string("cannot encode the small picture: ") + jerr.message;
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kThumbnailQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&picture.bytes[std::size_t(info.next_scanline) * picture.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg->assign(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}

}  // namespace

bool MakeThumbnail(const std::string& source, int box, std::string* jpeg, std::string* error) {
  // Kept for the thread's next photo: fresh buffers of this size cost more
  // in page faults than the decoding.
  thread_local std::string bytes;
  thread_local auto decoded = std::make_unique<Decoded>();
  decoded->orientation = 1;
  if (!ReadWholeFile(source, kMostPhotoBytes, &bytes, error)) return false;
  if (!Decode(bytes, box, decoded.get(), error)) return false;
  int width = 0, height = 0;
  FitInBox(decoded->pixels.width, decoded->pixels.height, box, &width, &height);
  RgbPixels small = ScaleDown(decoded->pixels, width, height);
  return Encode(Upright(small, decoded->orientation), jpeg, error);
}

}  // namespace qz
