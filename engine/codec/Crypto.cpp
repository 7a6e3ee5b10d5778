#include "engine/codec/Crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/core/LateLibrary.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOUCHGAME_AES_NI 1
#endif

namespace engine::codec {

namespace {

constexpr std::size_t kBlock = 16;

// The cipher library, for machines without the AES instructions: loaded on
// first use, so that a run on a machine with them (and every run that only
// takes digests) neither loads it nor pays for its set-up.
struct CryptoApi {
  bool ok = false;
  decltype(&EVP_CIPHER_CTX_new) ctx_new = nullptr;
  decltype(&EVP_CIPHER_CTX_free) ctx_free = nullptr;
  decltype(&EVP_aes_128_cbc) aes_128_cbc = nullptr;
  decltype(&EVP_aes_256_cbc) aes_256_cbc = nullptr;
  decltype(&EVP_CipherInit_ex) init = nullptr;
  decltype(&EVP_CipherUpdate) update = nullptr;
  decltype(&EVP_CipherFinal_ex) final_ex = nullptr;
};

CryptoApi LoadCrypto() {
  CryptoApi api;
  LateLibrary lib({"libcrypto.so.3", "libcrypto.so"}, "the cipher library libcrypto");
  auto find = [&](auto& fn, const char* symbol) { lib.Find(fn, symbol); };
  find(api.ctx_new, "EVP_CIPHER_CTX_new");
  find(api.ctx_free, "EVP_CIPHER_CTX_free");
  find(api.aes_128_cbc, "EVP_aes_128_cbc");
  find(api.aes_256_cbc, "EVP_aes_256_cbc");
  find(api.init, "EVP_CipherInit_ex");
  find(api.update, "EVP_CipherUpdate");
  find(api.final_ex, "EVP_CipherFinal_ex");
  api.ok = lib.ok();
  return api;
}

const CryptoApi& Crypto() {
  static const CryptoApi api = LoadCrypto();
  return api;
}

bool IsAesKeySize(std::string_view key) { return key.size() == 16 || key.size() == 32; }

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The library's cipher; nullopt as well when the library cannot be loaded.
std::optional<std::string> RunLibrary(bool encrypt, std::string_view key, std::string_view iv,
                                      std::string_view in) {
  const CryptoApi& api = Crypto();
  if (!api.ok) return std::nullopt;
  const EVP_CIPHER* cipher = key.size() == 16 ? api.aes_128_cbc() : api.aes_256_cbc();
  std::unique_ptr<EVP_CIPHER_CTX, decltype(api.ctx_free)> ctx(api.ctx_new(), api.ctx_free);
  if (!ctx || api.init(ctx.get(), cipher, nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  std::string out(in.size() + kBlock, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  int tail = 0;
  if (api.update(ctx.get(), dst, &n, Bytes(in), static_cast<int>(in.size())) != 1 ||
      api.final_ex(ctx.get(), dst + n, &tail) != 1)
    return std::nullopt;
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

#ifdef TOUCHGAME_AES_NI
// AES with the processor's instructions: the start-up deciphers every
// built-in table, and this spares it the library's set-up (its providers and
// algorithm tables), which costs more than the deciphering itself.
#define AES_TARGET __attribute__((target("aes,sse4.1")))

struct AesKeys {
  __m128i round[15];  // the encryption or decryption schedule
  int rounds = 0;     // 10 (AES-128) or 14 (AES-256)
};

AES_TARGET __m128i Spread(__m128i key) {
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  return _mm_xor_si128(key, _mm_slli_si128(key, 4));
}

// One step of a schedule: the previous word spread, xor the word made by the
// key-generation assist (its lane chosen by kLane).
template <int kLane>
AES_TARGET __m128i NextRound(__m128i previous, __m128i assist) {
  return _mm_xor_si128(Spread(previous), _mm_shuffle_epi32(assist, kLane));
}

AES_TARGET void Expand128(const char* key, AesKeys& k) {
  __m128i* r = k.round;
  r[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
  r[1] = NextRound<0xFF>(r[0], _mm_aeskeygenassist_si128(r[0], 0x01));
  r[2] = NextRound<0xFF>(r[1], _mm_aeskeygenassist_si128(r[1], 0x02));
  r[3] = NextRound<0xFF>(r[2], _mm_aeskeygenassist_si128(r[2], 0x04));
  r[4] = NextRound<0xFF>(r[3], _mm_aeskeygenassist_si128(r[3], 0x08));
  r[5] = NextRound<0xFF>(r[4], _mm_aeskeygenassist_si128(r[4], 0x10));
  r[6] = NextRound<0xFF>(r[5], _mm_aeskeygenassist_si128(r[5], 0x20));
  r[7] = NextRound<0xFF>(r[6], _mm_aeskeygenassist_si128(r[6], 0x40));
  r[8] = NextRound<0xFF>(r[7], _mm_aeskeygenassist_si128(r[7], 0x80));
  r[9] = NextRound<0xFF>(r[8], _mm_aeskeygenassist_si128(r[8], 0x1B));
  r[10] = NextRound<0xFF>(r[9], _mm_aeskeygenassist_si128(r[9], 0x36));
  k.rounds = 10;
}

AES_TARGET void Expand256(const char* key, AesKeys& k) {
  __m128i* r = k.round;
  r[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
  r[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
#define AES_256_PAIR(i, rcon)                                                  \
  r[i] = NextRound<0xFF>(r[i - 2], _mm_aeskeygenassist_si128(r[i - 1], rcon)); \
  r[i + 1] = NextRound<0xAA>(r[i - 1], _mm_aeskeygenassist_si128(r[i], 0x00))
  AES_256_PAIR(2, 0x01);
  AES_256_PAIR(4, 0x02);
  AES_256_PAIR(6, 0x04);
  AES_256_PAIR(8, 0x08);
  AES_256_PAIR(10, 0x10);
  AES_256_PAIR(12, 0x20);
#undef AES_256_PAIR
  r[14] = NextRound<0xFF>(r[12], _mm_aeskeygenassist_si128(r[13], 0x40));
  k.rounds = 14;
}

AES_TARGET AesKeys EncryptionKeys(std::string_view key) {
  AesKeys k;
  if (key.size() == 16)
    Expand128(key.data(), k);
  else
    Expand256(key.data(), k);
  return k;
}

// The equivalent inverse cipher's schedule: the rounds in reverse order, the
// inner ones through InvMixColumns.
AES_TARGET AesKeys DecryptionKeys(std::string_view key) {
  const AesKeys e = EncryptionKeys(key);
  AesKeys d;
  d.rounds = e.rounds;
  d.round[0] = e.round[e.rounds];
  for (int i = 1; i < e.rounds; ++i) d.round[i] = _mm_aesimc_si128(e.round[e.rounds - i]);
  d.round[e.rounds] = e.round[0];
  return d;
}

AES_TARGET std::string EncryptCbc(std::string_view key, std::string_view iv, std::string_view plain) {
  const AesKeys k = EncryptionKeys(key);
  const std::size_t pad = kBlock - plain.size() % kBlock;
  std::string out(plain.size() + pad, '\0');
  std::memcpy(out.data(), plain.data(), plain.size());
  std::memset(out.data() + plain.size(), static_cast<int>(pad), pad);
  __m128i chain = _mm_loadu_si128(reinterpret_cast<const __m128i*>(iv.data()));
  for (std::size_t at = 0; at < out.size(); at += kBlock) {
    auto* block = reinterpret_cast<__m128i*>(out.data() + at);
    __m128i x = _mm_xor_si128(_mm_xor_si128(_mm_loadu_si128(block), chain), k.round[0]);
    for (int i = 1; i < k.rounds; ++i) x = _mm_aesenc_si128(x, k.round[i]);
    chain = _mm_aesenclast_si128(x, k.round[k.rounds]);
    _mm_storeu_si128(block, chain);
  }
  return out;
}

AES_TARGET std::optional<std::string> DecryptCbc(std::string_view key, std::string_view iv,
                                                 std::string_view cipher) {
  const AesKeys k = DecryptionKeys(key);
  std::string out(cipher.size(), '\0');
  const auto* in = reinterpret_cast<const __m128i*>(cipher.data());
  auto* dst = reinterpret_cast<__m128i*>(out.data());
  const std::size_t blocks = cipher.size() / kBlock;
  __m128i chain = _mm_loadu_si128(reinterpret_cast<const __m128i*>(iv.data()));
  std::size_t b = 0;
  // Blocks decipher independently in CBC: four at a time keep the unit busy.
  for (; b + 4 <= blocks; b += 4) {
    const __m128i c0 = _mm_loadu_si128(in + b), c1 = _mm_loadu_si128(in + b + 1),
                  c2 = _mm_loadu_si128(in + b + 2), c3 = _mm_loadu_si128(in + b + 3);
    __m128i x0 = _mm_xor_si128(c0, k.round[0]), x1 = _mm_xor_si128(c1, k.round[0]),
            x2 = _mm_xor_si128(c2, k.round[0]), x3 = _mm_xor_si128(c3, k.round[0]);
    for (int i = 1; i < k.rounds; ++i) {
      x0 = _mm_aesdec_si128(x0, k.round[i]);
      x1 = _mm_aesdec_si128(x1, k.round[i]);
      x2 = _mm_aesdec_si128(x2, k.round[i]);
      x3 = _mm_aesdec_si128(x3, k.round[i]);
    }
    const __m128i last = k.round[k.rounds];
    _mm_storeu_si128(dst + b, _mm_xor_si128(_mm_aesdeclast_si128(x0, last), chain));
    _mm_storeu_si128(dst + b + 1, _mm_xor_si128(_mm_aesdeclast_si128(x1, last), c0));
    _mm_storeu_si128(dst + b + 2, _mm_xor_si128(_mm_aesdeclast_si128(x2, last), c1));
    _mm_storeu_si128(dst + b + 3, _mm_xor_si128(_mm_aesdeclast_si128(x3, last), c2));
    chain = c3;
  }
  for (; b < blocks; ++b) {
    const __m128i c = _mm_loadu_si128(in + b);
    __m128i x = _mm_xor_si128(c, k.round[0]);
    for (int i = 1; i < k.rounds; ++i) x = _mm_aesdec_si128(x, k.round[i]);
    _mm_storeu_si128(dst + b, _mm_xor_si128(_mm_aesdeclast_si128(x, k.round[k.rounds]), chain));
    chain = c;
  }
  // PKCS7: the last byte gives the padding's length, 1 to 16, and every
  // padding byte holds it.
  const auto pad = static_cast<unsigned char>(out.back());
  if (pad == 0 || pad > kBlock) return std::nullopt;
  for (std::size_t i = out.size() - pad; i < out.size(); ++i)
    if (static_cast<unsigned char>(out[i]) != pad) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

bool HasAesInstructions() {
  static const bool has = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
  return has;
}
#endif

std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view iv, std::string_view in) {
  if (!IsAesKeySize(key) || iv.size() != kBlock || in.size() > static_cast<std::size_t>(INT_MAX) - kBlock)
    return std::nullopt;
#ifdef TOUCHGAME_AES_NI
  if (HasAesInstructions()) return encrypt ? EncryptCbc(key, iv, in) : DecryptCbc(key, iv, in);
#endif
  return RunLibrary(encrypt, key, iv, in);
}

// SHA-256 (FIPS 180-4), computed here: digests are only taken of short pass
// phrases, which is not worth the library's set-up.
constexpr std::uint32_t kSha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void Sha256Block(std::uint32_t (&h)[8], const unsigned char* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
           std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 =
        hh + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kSha256K[i] + w[i];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    hh = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += hh;
}

}  // namespace

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t whole = bytes.size() / 64 * 64;
  for (std::size_t at = 0; at < whole; at += 64) Sha256Block(h, data + at);
  // The tail, a 1 bit, zeros, and the length in bits: one or two blocks.
  unsigned char tail[128] = {};
  const std::size_t rest = bytes.size() - whole;
  if (rest != 0) std::memcpy(tail, data + whole, rest);
  tail[rest] = 0x80;
  const std::size_t tail_size = rest < 56 ? 64 : 128;
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  for (int i = 0; i < 8; ++i) tail[tail_size - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  for (std::size_t at = 0; at < tail_size; at += 64) Sha256Block(h, tail + at);
  std::array<std::uint8_t, 32> digest{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * j));
  return digest;
}

std::optional<std::string> AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
  return Run(true, key, iv, plain);
}

std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
  if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
  return Run(false, key, iv, cipher);
}

}  // namespace engine::codec
