// An HTTPS server on 127.0.0.1 for tests, with certificates made by the
// openssl command at test time.
#pragma once

#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tvm::test {

// A test CA, a server certificate it signed for 127.0.0.1, one it signed for
// another host name, and a self-signed one for 127.0.0.1.
struct TTestCertificates {
    std::filesystem::path CaCert, ServerCert, ServerKey, OtherHostCert, SelfSignedCert, SelfSignedKey;
    bool Made = false;

    explicit TTestCertificates(const std::filesystem::path& folder) {
        auto p = [&](const char* name) { return (folder / name).string(); };
        CaCert = p("ca.pem");
        ServerCert = p("server.pem");
        ServerKey = p("server.key");
        OtherHostCert = p("other.pem");
        SelfSignedCert = p("self.pem");
        SelfSignedKey = p("self.key");
        std::ofstream(p("san.ext")) << "subjectAltName=IP:127.0.0.1\n";
        std::ofstream(p("other.ext")) << "subjectAltName=DNS:other.invalid\n";
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string quiet = " >/dev/null 2>&1";
        const std::string steps[] = {
            "openssl req -x509" + key + " -keyout " + p("ca.key") + " -out " + p("ca.pem") +
                " -days 2 -subj /CN=TestCA" + quiet,
            "openssl req" + key + " -keyout " + p("server.key") + " -out " + p("server.csr") +
                " -subj /CN=127.0.0.1" + quiet,
            "openssl x509 -req -in " + p("server.csr") + " -CA " + p("ca.pem") + " -CAkey " + p("ca.key") +
                " -CAcreateserial -days 2 -extfile " + p("san.ext") + " -out " + p("server.pem") + quiet,
            "openssl x509 -req -in " + p("server.csr") + " -CA " + p("ca.pem") + " -CAkey " + p("ca.key") +
                " -CAcreateserial -days 2 -extfile " + p("other.ext") + " -out " + p("other.pem") + quiet,
            "openssl req -x509" + key + " -keyout " + p("self.key") + " -out " + p("self.pem") +
                " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1" + quiet,
        };
        for (const std::string& step : steps) {
            if (std::system(step.c_str()) != 0) return;
        }
        Made = true;
    }
};

// Serves every request with Body after Delay, until destroyed.
class TTlsTestServer {
public:
    struct TAnswer {
        std::string Body;
        std::chrono::milliseconds Delay{0};
        bool ContentLength = true;
        int Status = 200;
    };

    TTlsTestServer(const std::filesystem::path& cert, const std::filesystem::path& key, TAnswer answer)
        : FAnswer(std::move(answer)) {
        std::signal(SIGPIPE, SIG_IGN); // a client that hangs up must not end the test
        FContext = SSL_CTX_new(TLS_server_method());
        if (!FContext || SSL_CTX_use_certificate_chain_file(FContext, cert.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(FContext, key.c_str(), SSL_FILETYPE_PEM) != 1)
            return;
        FSocket = ListenOnLoopback(FPort);
        if (FSocket < 0) return;
        FThread = std::thread([this] { Serve(); });
    }
    ~TTlsTestServer() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        if (FThread.joinable()) FThread.join();
        if (FSocket >= 0) ::close(FSocket);
        if (FContext) SSL_CTX_free(FContext);
    }
    TTlsTestServer(const TTlsTestServer&) = delete;
    TTlsTestServer& operator=(const TTlsTestServer&) = delete;

    int Port() const { return FPort; }
    std::string Url(const std::string& path = "/CurrentVersion.txt") const {
        return "https://127.0.0.1:" + std::to_string(FPort) + path;
    }
    int Requests() const { return FRequests.load(); }

private:
    bool Stopping() {
        std::lock_guard<std::mutex> lock(FMutex);
        return FStop;
    }

    void Serve() {
        while (!Stopping()) {
            pollfd pfd{FSocket, POLLIN, 0};
            if (::poll(&pfd, 1, 50) <= 0) continue;
            const int client = ::accept(FSocket, nullptr, nullptr);
            if (client < 0) continue;
            timeval tv{2, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            SSL* ssl = SSL_new(FContext);
            SSL_set_fd(ssl, client);
            if (SSL_accept(ssl) == 1) Answer(ssl);
            SSL_free(ssl);
            ::close(client);
        }
    }

    void Answer(SSL* ssl) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        ++FRequests;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            if (FWake.wait_for(lock, FAnswer.Delay, [this] { return FStop; })) return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(FAnswer.Status) + " X\r\nConnection: close\r\n";
        if (FAnswer.ContentLength) head += "Content-Length: " + std::to_string(FAnswer.Body.size()) + "\r\n";
        const std::string all = head + "\r\n" + FAnswer.Body;
        for (std::size_t at = 0; at < all.size() && !Stopping();) {
            const int n = SSL_write(ssl, all.data() + at,
                                    static_cast<int>(std::min<std::size_t>(16384, all.size() - at)));
            if (n <= 0) return;
            at += static_cast<std::size_t>(n);
        }
        SSL_shutdown(ssl);
    }

    TAnswer FAnswer;
    SSL_CTX* FContext = nullptr;
    int FSocket = -1;
    int FPort = 0;
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FStop = false;
    std::atomic<int> FRequests{0};
};

} // namespace tvm::test
