// The digest script text: MD5 (RFC 1321) over the low byte of each
// character, as the service's web login form computes it.
#include "login/digest_script.h"

namespace qz {
namespace {

constexpr char kScript[] = R"JS(// MD5 of character strings, chrsz bits per character.
var hexcase = 1;  /* 1: upper-case hexadecimal digits */
var b64pad = "";  /* padding of the base-64 forms */
var chrsz = 8;    /* bits taken from each character code */
var mode = 32;    /* 32: core_md5 returns a, b, c, d; 16: b, c only */

function preprocess(form) {
  var code = form.verifycode.value.toUpperCase();
  form.verifycode.value = code;
  form.p.value = md5(md5_3(form.p.value) + code);
  return true;
}

function md5_3(s) {
  var tmp = core_md5(str2binl(s), s.length * chrsz);
  tmp = core_md5(tmp, 16 * chrsz);
  tmp = core_md5(tmp, 16 * chrsz);
  return binl2hex(tmp);
}

function md5(s) { return hex_md5(s); }
function hex_md5(s) { return binl2hex(core_md5(str2binl(s), s.length * chrsz)); }
function b64_md5(s) { return binl2b64(core_md5(str2binl(s), s.length * chrsz)); }
function str_md5(s) { return binl2str(core_md5(str2binl(s), s.length * chrsz)); }
function hex_hmac_md5(key, data) { return binl2hex(core_hmac_md5(key, data)); }
function b64_hmac_md5(key, data) { return binl2b64(core_hmac_md5(key, data)); }
function str_hmac_md5(key, data) { return binl2str(core_hmac_md5(key, data)); }

function md5_vm_test() {
  return hex_md5("abc") == "900150983CD24FB0D6963F7D28E17F72";
}

/* MD5 of the first len bits of the little-endian word array x. */
function core_md5(x, len) {
  /* Shifts per round and step, and the sine constants of the 64 steps. */
  var shifts = [[7, 12, 17, 22], [5, 9, 14, 20], [4, 11, 16, 23], [6, 10, 15, 21]];
  var sines = [
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391];
  var steps = [md5_ff, md5_gg, md5_hh, md5_ii];
  x[len >> 5] |= 0x80 << (len % 32);
  x[(((len + 64) >>> 9) << 4) + 14] = len;
  var a = 1732584193, b = -271733879, c = -1732584194, d = 271733878;
  for (var i = 0; i < x.length; i += 16) {
    var olda = a, oldb = b, oldc = c, oldd = d;
    for (var j = 0; j < 64; j++) {
      var round = j >> 4, step = j % 16;
      /* the message word each step of a round takes */
      var k = round == 0 ? step : round == 1 ? (5 * step + 1) % 16
            : round == 2 ? (3 * step + 5) % 16 : (7 * step) % 16;
      var t = steps[round](a, b, c, d, x[i + k], shifts[round][j % 4], sines[j] | 0);
      a = d;
      d = c;
      c = b;
      b = t;
    }
    a = safe_add(a, olda);
    b = safe_add(b, oldb);
    c = safe_add(c, oldc);
    d = safe_add(d, oldd);
  }
  return mode == 32 ? [a, b, c, d] : [b, c];
}

function md5_cmn(q, a, b, x, s, t) {
  return safe_add(bit_rol(safe_add(safe_add(a, q), safe_add(x, t)), s), b);
}
function md5_ff(a, b, c, d, x, s, t) { return md5_cmn((b & c) | ((~b) & d), a, b, x, s, t); }
function md5_gg(a, b, c, d, x, s, t) { return md5_cmn((b & d) | (c & (~d)), a, b, x, s, t); }
function md5_hh(a, b, c, d, x, s, t) { return md5_cmn(b ^ c ^ d, a, b, x, s, t); }
function md5_ii(a, b, c, d, x, s, t) { return md5_cmn(c ^ (b | (~d)), a, b, x, s, t); }

function core_hmac_md5(key, data) {
  var bkey = str2binl(key);
  if (bkey.length > 16) bkey = core_md5(bkey, key.length * chrsz);
  var ipad = [], opad = [];
  for (var i = 0; i < 16; i++) {
    ipad[i] = bkey[i] ^ 0x36363636;
    opad[i] = bkey[i] ^ 0x5C5C5C5C;
  }
  var hash = core_md5(ipad.concat(str2binl(data)), 512 + data.length * chrsz);
  return core_md5(opad.concat(hash), 512 + 128);
}

/* 32-bit addition and rotation on numbers kept as signed 32-bit values. */
function safe_add(x, y) {
  var lsw = (x & 0xFFFF) + (y & 0xFFFF);
  var msw = (x >> 16) + (y >> 16) + (lsw >> 16);
  return (msw << 16) | (lsw & 0xFFFF);
}
function bit_rol(num, cnt) { return (num << cnt) | (num >>> (32 - cnt)); }

/* Characters to little-endian words, chrsz bits of each character code. */
function str2binl(str) {
  var bin = [];
  var mask = (1 << chrsz) - 1;
  for (var i = 0; i < str.length * chrsz; i += chrsz)
    bin[i >> 5] |= (str.charCodeAt(i / chrsz) & mask) << (i % 32);
  return bin;
}

function binl2str(bin) {
  var str = "";
  var mask = (1 << chrsz) - 1;
  for (var i = 0; i < bin.length * 32; i += chrsz)
    str += String.fromCharCode((bin[i >> 5] >>> (i % 32)) & mask);
  return str;
}

function binl2hex(binarray) {
  var hex_tab = hexcase ? "0123456789ABCDEF" : "0123456789abcdef";
  var str = "";
  for (var i = 0; i < binarray.length * 4; i++) {
    var byte = (binarray[i >> 2] >> ((i % 4) * 8)) & 0xFF;
    str += hex_tab.charAt(byte >> 4) + hex_tab.charAt(byte & 0xF);
  }
  return str;
}

function binl2b64(binarray) {
  var tab = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  var str = "";
  for (var i = 0; i < binarray.length * 4; i += 3) {
    var triplet = (((binarray[i >> 2] >> 8 * (i % 4)) & 0xFF) << 16) |
                  (((binarray[(i + 1) >> 2] >> 8 * ((i + 1) % 4)) & 0xFF) << 8) |
                  ((binarray[(i + 2) >> 2] >> 8 * ((i + 2) % 4)) & 0xFF);
    for (var j = 0; j < 4; j++) {
      if (i * 8 + j * 6 > binarray.length * 32) str += b64pad;
      else str += tab.charAt((triplet >> 6 * (3 - j)) & 0x3F);
    }
  }
  return str;
}

/* Browser helpers of the web form; they need a document object. */
function getCookie(name) {
  var m = document.cookie.match(new RegExp("(^| )" + name + "=([^;]*)(;|$)"));
  return m ? unescape(m[2]) : null;
}
function deleteCookie(name) {
  document.cookie = name + "=; expires=" + new Date(0).toUTCString() + "; path=/";
}
function logOut() {
  deleteCookie("uin");
  deleteCookie("skey");
  location.reload();
})JS";

}  // namespace

const std::string& DigestScript() {
  static const std::string script(kScript, sizeof(kScript) - 1);
  return script;
}

}  // namespace qz
