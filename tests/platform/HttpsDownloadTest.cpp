#include "platform/HttpsDownload.h"

#include "platform/TlsTestServer.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace tvm {
namespace {

using test::TTestCertificates;
using test::TTlsTestServer;
using namespace std::chrono_literals;

class HttpsDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Folder = std::make_unique<QTemporaryDir>();
        Certs = std::make_unique<TTestCertificates>(Folder->path().toStdString());
    }
    static void TearDownTestSuite() {
        Certs.reset();
        Folder.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(Certs->Made) << "openssl could not make the test certificates";
        for (const char* name :
             {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            ::unsetenv(name);
    }

    // Trusts the test CA only.
    static TDownloadSettings Trusting() {
        TDownloadSettings s;
        s.CaFile = Certs->CaCert.string();
        return s;
    }
    static std::unique_ptr<TTlsTestServer> Server(TTlsTestServer::TAnswer answer) {
        return std::make_unique<TTlsTestServer>(Certs->ServerCert, Certs->ServerKey, std::move(answer));
    }

    static inline std::unique_ptr<QTemporaryDir> Folder;
    static inline std::unique_ptr<TTestCertificates> Certs;
};

// A port on which nothing listens.
int ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

TEST_F(HttpsDownloadTest, OnlyAVerifiedServerOfTheRightNameIsAccepted) {
    auto trusted = Server({"2.16\r\n"});
    EXPECT_EQ(DownloadFile(trusted->Url(), Trusting()), "2.16\r\n");

    struct TCase {
        const char* Name;
        std::filesystem::path Cert, Key;
    } cases[] = {
        {"self-signed", Certs->SelfSignedCert, Certs->SelfSignedKey},
        {"signed for another host", Certs->OtherHostCert, Certs->ServerKey},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTlsTestServer server(c.Cert, c.Key, {"2.16\r\n"});
        EXPECT_THROW(DownloadFile(server.Url(), Trusting()), EDownloadError);
        // Not even with the system's certificates.
        EXPECT_THROW(DownloadFile(server.Url()), EDownloadError);
    }
    // The trusted server is refused too when the client trusts only the system's roots.
    EXPECT_THROW(DownloadFile(trusted->Url()), EDownloadError);
}

TEST_F(HttpsDownloadTest, OtherSchemesErrorStatusesAndRefusedConnectionsFail) {
    auto server = Server({"2.16", 0ms, true, 404});
    EXPECT_THROW(DownloadFile(server->Url(), Trusting()), EDownloadError);
    const std::string port = std::to_string(server->Port());
    EXPECT_THROW(DownloadFile("http://127.0.0.1:" + port + "/CurrentVersion.txt", Trusting()),
                 EDownloadError);
    EXPECT_THROW(DownloadFile("file:///etc/hostname", Trusting()), EDownloadError);
    EXPECT_THROW(DownloadFile("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/", Trusting()),
                 EDownloadError);
    EXPECT_THROW(DownloadFile("not an address", Trusting()), EDownloadError);
}

TEST_F(HttpsDownloadTest, AnswersAboveTheCapAreRefused) {
    const std::string tenMegabytes(10 * 1024 * 1024, '9');
    for (bool contentLength : {true, false}) {
        SCOPED_TRACE(contentLength ? "with Content-Length" : "without Content-Length");
        auto big = Server({tenMegabytes, 0ms, contentLength});
        EXPECT_THROW(DownloadFile(big->Url(), Trusting()), EDownloadError);

        TDownloadSettings small = Trusting();
        small.MaxBytes = 8;
        auto exact = Server({"12345678", 0ms, contentLength});
        EXPECT_EQ(DownloadFile(exact->Url(), small), "12345678");
        auto over = Server({"123456789", 0ms, contentLength});
        EXPECT_THROW(DownloadFile(over->Url(), small), EDownloadError);
    }
}

TEST_F(HttpsDownloadTest, ASlowServerIsGivenUpOnAtTheLimit) {
    // The answer comes only after a minute: a download that ends without it gave up.
    auto slow = Server({"2.16", 60s});
    std::string bytes = "left over";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DownloadBytes(slow->Url(), 2500, bytes, Trusting()));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(bytes.empty());
    EXPECT_GE(waited, 2400ms) << "not before the limit";
    EXPECT_LT(waited, 30s) << "long before the answer";
    EXPECT_EQ(slow->Requests(), 1);

    // In time: the answer; a failure that ends in time: finished, no bytes.
    auto quick = Server({"2.16\r\n"});
    EXPECT_TRUE(DownloadBytes(quick->Url(), 2500, bytes, Trusting()));
    EXPECT_EQ(bytes, "2.16\r\n");
    bytes = "left over";
    EXPECT_TRUE(
        DownloadBytes("https://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 2500, bytes, Trusting()));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(HttpsDownloadTest, TheProxyComesFromTheEnvironment) {
    auto server = Server({"2.16"});
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(ClosedPort());
    ::setenv("https_proxy", deadProxy.c_str(), 1);
    EXPECT_THROW(DownloadFile(server->Url(), Trusting()), EDownloadError);
    TDownloadSettings direct = Trusting();
    direct.UseSystemProxy = false;
    EXPECT_EQ(DownloadFile(server->Url(), direct), "2.16");
    ::setenv("no_proxy", "127.0.0.1", 1);
    EXPECT_EQ(DownloadFile(server->Url(), Trusting()), "2.16");
    EXPECT_EQ(server->Requests(), 2);
}

TEST(ProxySettingTest, HostAndPortOfTheSettingText) {
    struct TCase {
        const char* Text;
        bool Result;
        const char* Host;
        int Port;
    } cases[] = {
        {"http://proxy.example:8080", true, "proxy.example", 8080},
        {"proxy.example:3128/", true, "proxy.example", 3128},
        {"http://user:secret@proxy.example:81", true, "proxy.example", 81},
        {"  proxy.example  ", true, "proxy.example", 0},
        {"proxy.example:http", true, "proxy.example", 0},
        {"proxy.example:99999", true, "proxy.example", 0},
        {"[::1]:8080", true, "[::1]", 8080},
        {"", false, "", 0},
        {"   ", false, "", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        std::string host = "x";
        int port = -1;
        EXPECT_EQ(ParseProxySetting(c.Text, host, port), c.Result);
        EXPECT_EQ(host, c.Host);
        EXPECT_EQ(port, c.Port);
    }
}

} // namespace
} // namespace tvm
