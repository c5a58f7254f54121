/*
 * Checks that the client refuses an HTTPS server whose certificate no trusted authority has
 * signed. The test makes a key and a self-signed certificate, serves a page with them from a
 * second thread, and expects an error about the certificate with none of the page's text.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <optional>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/net/Http.h"
#include "support/MainThreadPump.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

// Writes a throwaway self-signed certificate for 127.0.0.1 and its key; false on any failure.
bool MakeSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    // Later steps run only while ok holds, but the frees at the end run on every path; both accept
    // null.
    bool ok = key && cert;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, so expiry cannot be the reason for the refusal.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject is what makes the certificate self-signed. Signing comes last
        // because the signature covers the fields set before it.
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* certFile = std::fopen(certPath.c_str(), "wb");
        FILE* keyFile = std::fopen(keyPath.c_str(), "wb");
        ok = certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
             PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        // Closing also flushes, so both PEM files are complete before the server reads them.
        if (certFile) std::fclose(certFile);
        if (keyFile) std::fclose(keyFile);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST(HttpsTest, AnUntrustedCertificateIsRefused) {
    MainThread::SetMainThread();
    MainThread::Clear();
    testing_support::ScratchFolder folder;
    const std::string cert = (folder.Path() / "cert.pem").string();
    const std::string key = (folder.Path() / "key.pem").string();
    ASSERT_TRUE(MakeSelfSignedCertificate(cert, key));

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.set_read_timeout(2, 0);
    server.Get("/secret", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("should not arrive", "text/plain");
    });
    // Binding happens before the thread starts, so the port is known here and the thread only has
    // to accept connections.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::optional<HttpResult> got;
    Http::GetText("https://127.0.0.1:" + std::to_string(port) + "/secret",
                  [&](const HttpResult& result) { got = result; });
    // This must not be a fatal check: returning before the join would destroy a joinable thread
    // and terminate the program. The fatal check on the result follows the join.
    EXPECT_TRUE(testing_support::DrainUntil([&] { return got.has_value(); }, 10.0));
    server.stop();
    thread.join();
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->body.empty());
    // Naming the certificate rules out a pass through some other failure, such as a refused
    // connection.
    EXPECT_NE(got->error.find("certificate"), std::string::npos) << got->error;
}

}  // namespace
}  // namespace engine
