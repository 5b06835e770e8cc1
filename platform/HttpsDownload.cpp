#include "platform/HttpsDownload.h"

#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <sys/socket.h>
#include <thread>

namespace tvm {
namespace {

// libcurl is opened on the first download: a run that downloads nothing loads neither it nor the
// libraries it needs.
struct TCurl {
    CURLcode (*GlobalInit)(long) = nullptr;
    CURL* (*EasyInit)() = nullptr;
    CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL*) = nullptr;
    void (*EasyCleanup)(CURL*) = nullptr;
    const char* (*EasyStrerror)(CURLcode) = nullptr;
};

template <typename F> bool Bind(void* Library, const char* Name, F& Function) {
    Function = reinterpret_cast<F>(::dlsym(Library, Name));
    return Function != nullptr;
}

const TCurl& Curl() {
    static const TCurl curl = [] {
        TCurl c;
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return c;
        if (!Bind(library, "curl_global_init", c.GlobalInit) ||
            !Bind(library, "curl_easy_init", c.EasyInit) ||
            !Bind(library, "curl_easy_setopt", c.EasySetopt) ||
            !Bind(library, "curl_easy_perform", c.EasyPerform) ||
            !Bind(library, "curl_easy_cleanup", c.EasyCleanup) ||
            !Bind(library, "curl_easy_strerror", c.EasyStrerror))
            return TCurl{};
        c.GlobalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    if (!curl.EasyInit) throw EDownloadError("the download library libcurl.so.4 could not be loaded");
    return curl;
}

std::string EnvironmentValue(std::initializer_list<const char*> Names) {
    for (const char* name : Names) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

struct TBody {
    std::string Bytes;
    std::size_t MaxBytes = 0;
    bool TooLarge = false;
};

std::size_t WriteBody(char* Data, std::size_t Size, std::size_t Count, void* User) {
    auto* body = static_cast<TBody*>(User);
    const std::size_t n = Size * Count;
    if (body->Bytes.size() + n > body->MaxBytes) {
        body->TooLarge = true;
        return 0; // aborts the transfer
    }
    body->Bytes.append(Data, n);
    return n;
}

struct TCurlDeleter {
    void operator()(CURL* Handle) const { Curl().EasyCleanup(Handle); }
};

void Check(CURLcode Code, const char* What) {
    if (Code != CURLE_OK) throw EDownloadError(std::string(What) + ": " + Curl().EasyStrerror(Code));
}

} // namespace

bool IsInternetConnected() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const ifaddrs* a = list; a && !connected; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        const int family = a->ifa_addr->sa_family;
        connected = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return connected;
}

bool ParseProxySetting(std::string_view Text, std::string& Host, int& Port) {
    Host.clear();
    Port = 0;
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
            s.remove_suffix(1);
        return s;
    };
    std::string_view s = trim(Text);
    if (s.empty()) return false;
    if (const auto scheme = s.find("://"); scheme != std::string_view::npos) s.remove_prefix(scheme + 3);
    if (const auto slash = s.find('/'); slash != std::string_view::npos) s = s.substr(0, slash);
    if (const auto at = s.rfind('@'); at != std::string_view::npos) s.remove_prefix(at + 1);
    std::string_view portText;
    if (!s.empty() && s.front() == '[') { // [IPv6]:port
        const auto close = s.find(']');
        if (close != std::string_view::npos) {
            Host = std::string(s.substr(0, close + 1));
            const std::string_view rest = s.substr(close + 1);
            if (!rest.empty() && rest.front() == ':') portText = rest.substr(1);
        } else {
            Host = std::string(s);
        }
    } else if (const auto colon = s.find(':'); colon != std::string_view::npos) {
        Host = std::string(trim(s.substr(0, colon)));
        portText = s.substr(colon + 1);
    } else {
        Host = std::string(s);
    }
    portText = trim(portText);
    long port = 0;
    bool digits = !portText.empty() && portText.size() <= 5;
    for (char c : portText) {
        if (!std::isdigit(static_cast<unsigned char>(c))) digits = false;
    }
    if (digits) port = std::strtol(std::string(portText).c_str(), nullptr, 10);
    Port = digits && port <= 65535 ? static_cast<int>(port) : 0;
    return true;
}

bool GetSystemProxy(std::string& Host, int& Port) {
    return ParseProxySetting(EnvironmentValue({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}), Host,
                             Port);
}

std::string DownloadFile(const std::string& Url, const TDownloadSettings& Settings) {
    const TCurl& api = Curl();
    std::unique_ptr<CURL, TCurlDeleter> curl(api.EasyInit());
    if (!curl) throw EDownloadError("the download could not be prepared");
    CURL* h = curl.get();
    TBody body;
    body.MaxBytes = Settings.MaxBytes;
    char error[CURL_ERROR_SIZE] = {};

    Check(api.EasySetopt(h, CURLOPT_URL, Url.c_str()), "address");
    Check(api.EasySetopt(h, CURLOPT_PROTOCOLS_STR, "https"), "protocols");
    Check(api.EasySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https"), "protocols");
    Check(api.EasySetopt(h, CURLOPT_FOLLOWLOCATION, 1L), "redirects");
    Check(api.EasySetopt(h, CURLOPT_MAXREDIRS, 3L), "redirects");
    Check(api.EasySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L), "verification");
    Check(api.EasySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L), "verification");
    Check(api.EasySetopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)), "TLS");
    if (!Settings.CaFile.empty()) {
        Check(api.EasySetopt(h, CURLOPT_CAINFO, Settings.CaFile.c_str()), "certificates");
        Check(api.EasySetopt(h, CURLOPT_CAPATH, nullptr), "certificates");
    }
    Check(api.EasySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, Settings.ConnectTimeoutMs), "time limit");
    Check(api.EasySetopt(h, CURLOPT_TIMEOUT_MS, Settings.TransferLimitMs), "time limit");
    Check(api.EasySetopt(h, CURLOPT_NOSIGNAL, 1L), "signals");
    Check(api.EasySetopt(h, CURLOPT_FAILONERROR, 1L), "status");
    Check(api.EasySetopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Settings.MaxBytes)), "size");
    Check(api.EasySetopt(h, CURLOPT_WRITEFUNCTION, &WriteBody), "body");
    Check(api.EasySetopt(h, CURLOPT_WRITEDATA, &body), "body");
    Check(api.EasySetopt(h, CURLOPT_ERRORBUFFER, error), "errors");

    // Only the proxy we name: libcurl's own look at the environment is switched off.
    std::string proxyHost;
    int proxyPort = 0;
    std::string proxy;
    if (Settings.UseSystemProxy && GetSystemProxy(proxyHost, proxyPort) && !proxyHost.empty()) {
        proxy = proxyHost;
        if (proxyPort > 0) proxy.append(":").append(std::to_string(proxyPort));
    }
    Check(api.EasySetopt(h, CURLOPT_PROXY, proxy.c_str()), "proxy");
    const std::string noProxy = EnvironmentValue({"no_proxy", "NO_PROXY"});
    if (!proxy.empty() && !noProxy.empty())
        Check(api.EasySetopt(h, CURLOPT_NOPROXY, noProxy.c_str()), "proxy");

    const CURLcode code = api.EasyPerform(h);
    if (body.TooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw EDownloadError("the answer is larger than " + std::to_string(Settings.MaxBytes) + " bytes");
    if (code != CURLE_OK) throw EDownloadError(*error ? std::string(error) : api.EasyStrerror(code));
    return std::move(body.Bytes);
}

std::shared_future<std::string> StartDownload(const std::string& Url, const TDownloadSettings& Settings) {
    // Opened (and set up) here, not on the download's thread; a failure shows as an empty answer.
    try {
        (void)Curl();
    } catch (const EDownloadError&) {
    }
    std::promise<std::string> promise;
    std::shared_future<std::string> result = promise.get_future().share();
    std::thread([promise = std::move(promise), Url, Settings]() mutable {
        std::string bytes;
        try {
            bytes = DownloadFile(Url, Settings);
        } catch (...) {
            bytes.clear();
        }
        promise.set_value(std::move(bytes));
    }).detach();
    return result;
}

bool DownloadBytes(const std::string& Url, int TimeOutMs, std::string& Bytes,
                   const TDownloadSettings& Settings) {
    Bytes.clear();
    const std::shared_future<std::string> task = StartDownload(Url, Settings);
    if (task.wait_for(std::chrono::milliseconds(TimeOutMs < 0 ? 0 : TimeOutMs)) != std::future_status::ready)
        return false;
    Bytes = task.get();
    return true;
}

} // namespace tvm
