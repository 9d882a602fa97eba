// A decoding table of the two-byte characters of GB18030 (GBK's whole
// double-byte range), built once from iconv, so that decoding the service's
// long lists needs no iconv call per Chinese run.
#pragma once

namespace qz {

/// The character of the two-byte code lead, trail (lead 0x81-0xFE), or 0
/// when that pair is not a two-byte character.
char16_t Gb18030PairToUnicode(unsigned char lead, unsigned char trail);

}  // namespace qz
