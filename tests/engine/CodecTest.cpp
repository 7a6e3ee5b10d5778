/*
 * Checks the Base64, SHA-256, AES-CBC and zlib functions against fixed known answers, round trips
 * and malformed input. The decoders and both AES calls return an optional, so a refusal is
 * compared with std::nullopt and a success directly with the expected string. For AES and SHA-256,
 * OpenSSL's EVP interface is a second reference: it gets the same random keys and texts, drawn
 * from a fixed seed. The tests share just the constant keys and iv, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/Zlib.h"

namespace engine::codec {
namespace {

// Turns two digits at a time into one byte, so "0f10" gives 15 and 16. A lone last digit is
// dropped, and std::stoi throws on a pair it cannot read.
std::string Hex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// Made-up keys for tests only. The expected cipher texts were produced with
//   printf '<plain>' | openssl enc -aes-<bits>-cbc -K <key> -iv <iv> | base64 -w0
const std::string kKey128 = Hex("000102030405060708090a0b0c0d0e0f");
const std::string kKey256 = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::string kIv = Hex("f0e1d2c3b4a5968778695a4b3c2d1e0f");

TEST(Base64, EncodesKnownAnswers) {
  const struct {
    const char* plain;
    const char* encoded;
  } kCases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(Base64Encode(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(Base64Decode(c.encoded), std::string(c.plain)) << c.encoded;
  }
}

TEST(Base64, LongInputIsOneLineAndRoundTripsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i % 256));
  const std::string text = Base64Encode(bytes);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Three bytes make four characters and the last group is rounded up: 1000 bytes give 334 groups,
  // or 1336 characters.
  EXPECT_EQ(text.size(), 4u * ((bytes.size() + 2) / 3));
  EXPECT_EQ(Base64Decode(text), bytes);
}

TEST(Base64, DecodeKeepsTrailingZeroBytesButNotPadding) {
  const std::string bytes("a\0\0", 3);
  EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
  EXPECT_EQ(Base64Decode("AA==")->size(), 1u);
}

// The list mixes wrong lengths, misplaced padding, foreign characters and spare bits that are not
// zero. In "Zh==" the h stands for 33, or 100001: two bits complete the byte and 0001 is left
// over, so the text is refused. The g of "Zg==" is 100000 and leaves zeros.
TEST(Base64, RejectsMalformedText) {
  for (const char* bad : {"Zg=", "Zm9", "Zm9v\n", "Zm 9v", "Zm9*", "Z===", "====", "Zg=a",
                          "Z=g=", "Zm9vYg==Zm9v", "-_8=", "Zh==", "Zm9="})
    EXPECT_EQ(Base64Decode(bad), std::nullopt) << bad;
}

// Every byte value in every place of a whole group and of the free places of
// a padded one: the 64 alphabet characters decode, every other byte is refused.
TEST(Base64, EveryByteOutsideTheAlphabetIsRefusedInEveryPlace) {
  const std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The last character before padding must leave its spare bits zero, so it cannot be any of the
  // 64. That leaves one free place in "AA==" and two in "AAA=".
  const struct {
    const char* text;
    int places;  // the leading places any alphabet character may take
  } kGroups[] = {{"Zm9vYmFy", 8}, {"AA==", 1}, {"AAA=", 2}};
  for (int c = 0; c < 256; ++c) {
    const bool in_alphabet = alphabet.find(static_cast<char>(c)) != std::string_view::npos;
    for (const auto& g : kGroups) {
      for (int place = 0; place < g.places; ++place) {
        std::string text = g.text;
        text[place] = static_cast<char>(c);
        // '=' counts as outside the alphabet. It is refused even at the last place of "Zm9vYmFy",
        // where padding may stand, because F is 5, or 000101, and leaves the bits 01.
        EXPECT_EQ(Base64Decode(text).has_value(), in_alphabet)
            << "byte " << c << " at " << place << " of " << g.text;
      }
    }
  }
}

TEST(Crypto, Sha256KnownDigests) {
  const auto abc = Sha256("abc");
  EXPECT_EQ(std::string(abc.begin(), abc.end()),
            Hex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  const auto empty = Sha256("");
  EXPECT_EQ(std::string(empty.begin(), empty.end()),
            Hex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

TEST(Crypto, AesMatchesOpensslCommandLine) {
  const struct {
    const std::string& key;
    const char* plain;
    const char* cipher_base64;
  } kCases[] = {
      {kKey128, "hello", "zDSOJVGom/cvJPGSo49HEw=="},
      {kKey256, "hello", "Ey6ljJhyezLwwptCglywbg=="},
      {kKey256, "The quick brown fox jumps over!!",
       "ldFzSpFLBmBDTOnqJp4LTWJgeQqP5kjFPKmUmWBo0gkUKblXASb4GmcGKN/3DXwj"},
      {kKey128, "", "NXYFQPYUPW0TPBueOufM5A=="},
  };
  for (const auto& c : kCases) {
    const auto cipher = AesCbcEncrypt(c.key, kIv, c.plain);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(Base64Encode(*cipher), c.cipher_base64) << c.plain;
    EXPECT_EQ(AesCbcDecrypt(c.key, kIv, *Base64Decode(c.cipher_base64)), std::string(c.plain));
  }
}

TEST(Crypto, CipherIsWholeBlocksWithFullPaddingBlock) {
  // Padding adds 1 to 16 bytes, so a text that ends on a block boundary gains a whole block: 0
  // gives 16, 15 gives 16 and 16 gives 32.
  EXPECT_EQ(AesCbcEncrypt(kKey256, kIv, "")->size(), 16u);
  EXPECT_EQ(AesCbcEncrypt(kKey256, kIv, std::string(15, 'x'))->size(), 16u);
  EXPECT_EQ(AesCbcEncrypt(kKey256, kIv, std::string(16, 'x'))->size(), 32u);
}

TEST(Crypto, RoundTripsUtf8AndBinary) {
  // The length 8 keeps the zero bytes at both ends; without it the string would be empty.
  const std::string texts[] = {"ステージ１ — クリア ✓ 🎮", std::string("\0\xff\x80zero\0", 8),
                               std::string(1000, 'q')};
  for (const std::string& key : {kKey128, kKey256})
    for (const std::string& text : texts)
      EXPECT_EQ(AesCbcDecrypt(key, kIv, *AesCbcEncrypt(key, kIv, text)), text);
}

TEST(Crypto, RefusesWrongSizes) {
  // 24 bytes is a valid AES key size in general, yet it is refused here.
  EXPECT_EQ(AesCbcEncrypt(std::string(24, 'k'), kIv, "x"), std::nullopt);
  EXPECT_EQ(AesCbcEncrypt("", kIv, "x"), std::nullopt);
  EXPECT_EQ(AesCbcEncrypt(kKey128, std::string(15, 'i'), "x"), std::nullopt);
  const std::string cipher = *AesCbcEncrypt(kKey128, kIv, "some text that spans two blocks");
  EXPECT_EQ(AesCbcDecrypt(std::string(31, 'k'), kIv, cipher), std::nullopt);
  EXPECT_EQ(AesCbcDecrypt(kKey128, std::string(17, 'i'), cipher), std::nullopt);
  EXPECT_EQ(AesCbcDecrypt(kKey128, kIv, ""), std::nullopt);
  EXPECT_EQ(AesCbcDecrypt(kKey128, kIv, cipher.substr(0, cipher.size() - 1)), std::nullopt);
  EXPECT_EQ(AesCbcDecrypt(kKey128, kIv, cipher.substr(0, 17)), std::nullopt);
}

TEST(Crypto, WrongKeyOrDamagedCipherNeverYieldsThePlainText) {
  const std::string plain = "secret progress record";
  const std::string cipher = *AesCbcEncrypt(kKey256, kIv, plain);
  std::string other_key = kKey256;
  other_key[0] ^= 1;
  std::string damaged = cipher;
  damaged.back() ^= 0x55;
  for (const auto& result : {AesCbcDecrypt(other_key, kIv, cipher), AesCbcDecrypt(kKey256, kIv, damaged),
                             AesCbcDecrypt(kKey128, kIv, cipher)}) {
    // A wrong key usually leaves bad padding and so std::nullopt, but by chance the bytes can end
    // like valid padding. Either outcome passes, as long as the text differs; value_or turns a
    // refusal into an empty string, which differs from plain.
    EXPECT_NE(result.value_or(""), plain);
  }
}

// The library's own answer, as reference: AES-CBC with or without its
// padding, or nullopt where it refuses the text.
std::optional<std::string> LibraryAes(bool encrypt, const std::string& key, const std::string& iv,
                                      const std::string& in, bool padding = true) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Any size but 16 selects AES-256, so callers must pass 16 or 32 key bytes and a 16-byte iv: the
  // library reads that many through bare pointers.
  const EVP_CIPHER* cipher = key.size() == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  std::string out(in.size() + 16, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  int tail = 0;
  // The order matters: padding is set on an initialised context, and the final call writes behind
  // the n bytes of the update. The chain stops at the first failure, and the context is freed
  // either way.
  const bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, k, v, encrypt ? 1 : 0) == 1 &&
                  EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0) == 1 &&
                  EVP_CipherUpdate(ctx, dst, &n, reinterpret_cast<const unsigned char*>(in.data()),
                                   static_cast<int>(in.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx, dst + n, &tail) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

std::string RandomBytes(std::mt19937& rng, std::size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Every length around the block and digest boundaries, random keys and
// texts: the same cipher texts, plain texts and digests as the library's.
TEST(Crypto, AgreesWithTheLibraryAtEveryLength) {
  std::mt19937 rng(7);
  for (const std::size_t key_size : {16u, 32u}) {
    // SHA-256 adds at least 9 bytes of padding, so 55 bytes still fit one 64-byte block and 56
    // need two; the same step comes between 119 and 120. The range also crosses several 16-byte
    // AES blocks.
    for (std::size_t length = 0; length <= 140; ++length) {
      SCOPED_TRACE(std::to_string(key_size) + "-byte key, " + std::to_string(length) + " bytes");
      const std::string key = RandomBytes(rng, key_size), iv = RandomBytes(rng, 16);
      const std::string plain = RandomBytes(rng, length);
      const auto cipher = AesCbcEncrypt(key, iv, plain);
      ASSERT_TRUE(cipher);
      EXPECT_EQ(cipher, LibraryAes(true, key, iv, plain));
      EXPECT_EQ(AesCbcDecrypt(key, iv, *cipher), plain);
      const auto digest = Sha256(plain);
      std::array<std::uint8_t, 32> expected{};
      unsigned int n = 0;
      EVP_Digest(plain.data(), plain.size(), expected.data(), &n, EVP_sha256(), nullptr);
      EXPECT_EQ(digest, expected);
    }
  }
  const std::string big = RandomBytes(rng, 100003);
  EXPECT_EQ(AesCbcEncrypt(kKey256, kIv, big), LibraryAes(true, kKey256, kIv, big));
  const auto million = Sha256(std::string(1000000, 'a'));
  EXPECT_EQ(std::string(million.begin(), million.end()),
            Hex("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"));
}

// A last block whose padding is bad in each way is refused, as the library
// refuses it; good padding of every length is taken off.
TEST(Crypto, PaddingIsCheckedAsTheLibraryChecksIt) {
  const struct {
    const char* name;
    std::string last_block;
  } kCases[] = {
      {"zero", std::string(15, 'x') + '\0'},
      {"seventeen", std::string(15, 'x') + '\x11'},
      {"all 0xff", std::string(16, '\xff')},
      {"one", std::string(15, 'x') + '\x01'},
      {"sixteen", std::string(16, '\x10')},
      {"three good", std::string(13, 'x') + "\x03\x03\x03"},
      {"three with a wrong byte", std::string(13, 'x') + "\x02\x03\x03"},
      {"sixteen with a wrong first byte", '\x0f' + std::string(15, '\x10')},
      {"two over a zero", std::string(14, '\0') + "\x00\x02"},
  };
  for (const std::string& key : {kKey128, kKey256}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(c.name);
      const std::string plain = std::string(16, 'p') + c.last_block;
      const std::string cipher = *LibraryAes(true, key, kIv, plain, false);
      // Both sides must give the same answer, be it a text or std::nullopt. "three good" ends in
      // 03 03 03, so 16 + 13 = 29 bytes come back; "seventeen" names more padding than a block
      // holds and is refused.
      EXPECT_EQ(AesCbcDecrypt(key, kIv, cipher), LibraryAes(false, key, kIv, cipher));
    }
  }
}

TEST(Zlib, ProducesZlibStreamWithAdlerTrailer) {
  const std::string stream = ZlibCompress("hello");
  ASSERT_GE(stream.size(), 6u);
  EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);  // deflate, 32K window
  EXPECT_EQ((static_cast<unsigned char>(stream[0]) * 256 + static_cast<unsigned char>(stream[1])) % 31, 0);
  // Adler-32 keeps two sums: 1 plus all bytes is 533 (0x0215), and the running total of that sum
  // is 1580 (0x062c). The second one is stored first.
  EXPECT_EQ(stream.substr(stream.size() - 4), Hex("062c0215"));  // Adler-32 of "hello"
  // A stream from another zlib writer (Python's zlib.compress(b"hello")).
  EXPECT_EQ(ZlibDecompress(Hex("789ccb48cdc9c90700062c0215")), std::string("hello"));
}

TEST(Zlib, RoundTripsAtEveryLevelAndLargeOutput) {
  std::string big;
  // 7919 leaves 15 when divided by 26, so the letters step by 15 (a, p, e, t) and repeat after 26.
  // The largest product stays below 2^32, so nothing wraps.
  for (unsigned i = 0; i < 300000; ++i) big += static_cast<char>('a' + i * 7919u % 26u);
  for (int level : {-1, 0, 1, 6, 9}) {
    EXPECT_EQ(ZlibDecompress(ZlibCompress(big, level)), big) << level;
    EXPECT_EQ(ZlibDecompress(ZlibCompress("", level)), std::string()) << level;
  }
  const std::string zeros(5 << 20, '\0');  // compresses far below any fixed buffer
  EXPECT_EQ(ZlibDecompress(ZlibCompress(zeros)), zeros);
}

TEST(Zlib, RejectsDamagedCutOrPaddedStreams) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += std::to_string(i) + ",";
  const std::string stream = ZlibCompress(text);
  std::string bad_checksum = stream;
  bad_checksum.back() ^= 1;
  std::string bad_header = stream;
  bad_header[0] = 0x00;
  // The cuts leave nothing, half a header, part of the body, and a checksum one byte short. A good
  // stream with one byte after it is refused too, so callers must pass exactly the stream.
  for (const std::string& bad : {std::string(), stream.substr(0, 1), stream.substr(0, stream.size() / 2),
                                 stream.substr(0, stream.size() - 1), bad_checksum, bad_header, stream + "x",
                                 std::string("not a zlib stream")})
    EXPECT_EQ(ZlibDecompress(bad), std::nullopt) << bad.size();
}

}  // namespace
}  // namespace engine::codec
