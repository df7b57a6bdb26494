#include "tools/quoteserver/ReportWebServer.h"
#include <ws2tcpip.h>
#include <cctype>
#include <string>
#include <vector>

namespace {

const char kListHeader[] = "BT,WJ,WZWJ,LX,BBRQ,CC,ZZ,PJ,CODE,JC";
constexpr size_t kMaxRequestHead = 16384;

std::string QueryValue(const std::string& path, const std::string& key)
{
    const size_t query = path.find('?');
    if (query == std::string::npos)
        return "";
    size_t at = query + 1;
    while (at < path.size()) {
        const size_t end = path.find('&', at);
        const std::string pair = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && pair.compare(0, equals, key) == 0)
            return pair.substr(equals + 1);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return "";
}

std::string Decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> Codes(const std::string& path)
{
    std::vector<std::string> codes;
    const std::string list = Decode(QueryValue(path, "codes"));
    size_t at = 0;
    while (at <= list.size() && codes.size() < 50) {
        const size_t end = list.find(',', at);
        const std::string code = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
        bool digits = code.size() == 6;
        for (char c : code)
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits)
            codes.push_back(code);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return codes;
}

// Per code: a plain report with a PDF attachment, a title with commas in quotes and a type 7
// attachment, and a record split over two lines.
std::string ReportList(const std::vector<std::string>& codes, bool express)
{
    std::string text = std::string(kListHeader) + "\r\n";
    for (const std::string& code : codes) {
        const std::string name = "演示" + code.substr(3);
        if (express) {
            text += code + "公告：年度股东大会决议," + code + "_gg1.txt," + code + "_gg1.pdf,2,20261229,交易所,董事会,," +
                    code + "," + name + "\r\n";
            continue;
        }
        text += code + "深度报告：稳健增长," + code + "_yb1.txt," + code + "_yb1.pdf,2,20261228,演示证券研究所,张明,买入," +
                code + "," + name + "\r\n";
        text += "\"" + code + "点评：收入,利润,现金流齐升\"," + code + "_yb2.txt," + code +
                "_yb2.dat,7,20261227,演示证券研究所,李华,增持," + code + "," + name + "\r\n";
        text += code + "调研纪要," + code + "_yb3.txt,,0\r\n,20261226,演示证券研究所,王强,中性," + code + "," + name + "\r\n";
    }
    return text;
}

std::string Body(const std::string& file)
{
    return "演示研究报告 " + file + "\r\n\r\n一、投资要点\r\n公司主营业务稳健，收入与利润同步增长。\r\n"
           "二、风险提示\r\n本报告由演示服务器生成，仅供测试。\r\n";
}

std::string Answer(const std::string& body, int mode)
{
    if (mode == ReportWebServer::kRedirect)
        return "HTTP/1.1 302 Found\r\nLocation: /YCPJ/\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=gb2312\r\nConnection: close\r\n";
    if (mode != ReportWebServer::kNoLength)
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return head + "\r\n" + body;
}

}  // namespace

ReportWebServer::~ReportWebServer() { Stop(); }

bool ReportWebServer::Start(uint16_t port, std::string& error)
{
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        error = "no sockets";
        return false;
    }
    m_started = true;
    m_listen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listen == INVALID_SOCKET) {
        error = "cannot create a socket";
        return false;
    }
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    int len = sizeof addr;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, SOMAXCONN) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + " (http)";
        ::closesocket(m_listen);
        m_listen = INVALID_SOCKET;
        return false;
    }
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void ReportWebServer::Stop()
{
    m_stopping = true;
    if (m_listen != INVALID_SOCKET) {
        ::closesocket(m_listen);  // ends the accept
        m_listen = INVALID_SOCKET;
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_started) {
        ::WSACleanup();
        m_started = false;
    }
}

std::string ReportWebServer::RunControl(const std::string& words)
{
    if (words == "redirect") {
        m_nextMode = kRedirect;
        return "ok";
    }
    if (words == "nolength") {
        m_nextMode = kNoLength;
        return "ok";
    }
    return "error: http takes redirect or nolength";
}

std::string ReportWebServer::AnswerFor(const std::string& method, const std::string& path, int mode)
{
    if (method != "GET" && method != "POST")
        return "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    auto starts = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
    if (starts("/YCPJ/YJBGByCodes.aspx"))
        return Answer(ReportList(Codes(path), false), mode);
    if (starts("/YCPJ/GSGGBycodes.aspx"))
        return Answer(ReportList(Codes(path), true), mode);
    if (starts("/YCPJ/YCPJYW.aspx"))
        return Answer(Body(Decode(QueryValue(path, "wjs"))), mode);
    if (starts("/YCPJ/GetContentWithHeader.aspx"))
        return Answer(Body(Decode(QueryValue(path, "wj"))), mode);
    return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

void ReportWebServer::Serve()
{
    while (!m_stopping) {
        SOCKET s = ::accept(m_listen, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        DWORD timeout = 5000;  // a client that sends nothing does not hold the port
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestHead) {
            const int n = ::recv(s, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, static_cast<size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        if (second != std::string::npos) {
            const int mode = m_nextMode.exchange(kNormal);
            const std::string answer = AnswerFor(line.substr(0, first), line.substr(first + 1, second - first - 1), mode);
            if (log)
                log("http: " + line);
            ::send(s, answer.data(), static_cast<int>(answer.size()), 0);
        }
        ::shutdown(s, SD_SEND);
        ::closesocket(s);
    }
}
