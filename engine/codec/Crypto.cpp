#include "engine/codec/Crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine::codec {

namespace {

constexpr std::size_t kBlock = 16;

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const EVP_CIPHER* CipherForKey(std::string_view key) {
  if (key.size() == 16) return EVP_aes_128_cbc();
  if (key.size() == 32) return EVP_aes_256_cbc();
  return nullptr;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view iv, std::string_view in) {
  const EVP_CIPHER* cipher = CipherForKey(key);
  if (cipher == nullptr || iv.size() != kBlock || in.size() > static_cast<std::size_t>(INT_MAX) - kBlock)
    return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1)
    return std::nullopt;
  std::string out(in.size() + kBlock, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), dst, &n, Bytes(in), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), dst + n, &tail) != 1)
    return std::nullopt;
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
  std::array<std::uint8_t, 32> digest{};
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &n, EVP_sha256(), nullptr);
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
