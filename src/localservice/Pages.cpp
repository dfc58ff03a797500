#include "localservice/Pages.h"

#include <cstdio>

#include "localservice/WebText.h"
#include "panes/AddressSet.h"

namespace heronfarm {
namespace {

template <typename... Args>
std::string Format(const char* pattern, Args... args) {
    char buffer[1024];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    return std::string(buffer, n < 0 ? 0 : std::min<std::size_t>(n, sizeof buffer - 1));
}

std::string Site(const char* host, std::string_view path = "/") {
    return "http://" + std::string(host) + std::string(path);
}

constexpr const char* kFontStack =
    "'Noto Sans CJK SC','WenQuanYi Micro Hei','Microsoft YaHei','PingFang SC',sans-serif";

struct Palette {
    const char* key;
    const char* skyTop;
    const char* skyBottom;
    const char* hillFar;
    const char* hillNear;
    const char* grassTop;
    const char* grassBottom;
    const char* soil;
    const char* label;
};

Palette PaletteOf(FarmScene scene) {
    switch (scene) {
        case FarmScene::kSchool:
            return {"s",       "#93cdf7", "#eef8ff", "#b7df80", "#96cd5c",
                    "#86c74c", "#64a734", "#a56c38", "校友农场"};
        case FarmScene::kOldSchool:
            return {"o",       "#f3c283", "#fdf1da", "#d9b66c",        "#c59c52",
                    "#c9a748", "#a8872f", "#8f5e32", "校友农场 · 旧版"};
        case FarmScene::kFriends:
        default:
            return {"f",       "#78c6f4", "#e3f5ff", "#a9d86e", "#8cc653",
                    "#7abf41", "#5a9d2c", "#a86f3a", "好友农场"};
    }
}

std::string Cloud(int x, int y, double scale) {
    return Format(
        "<g transform=\"translate(%d %d) scale(%.2f)\" fill=\"#fff\" opacity=\".92\">"
        "<ellipse cx=\"0\" cy=\"0\" rx=\"38\" ry=\"20\"/><ellipse cx=\"34\" cy=\"-10\" rx=\"30\" "
        "ry=\"24\"/><ellipse cx=\"66\" cy=\"2\" rx=\"34\" ry=\"18\"/></g>",
        x, y, scale);
}

std::string Crop(int row, int x, int y, bool autumn) {
    if (autumn) {
        return Format(
            "<g stroke=\"#e0b437\" stroke-width=\"3\" stroke-linecap=\"round\"><path d=\"M%d %d "
            "v-26M%d %d v-22M%d %d v-24\"/></g><g fill=\"#f2cd55\"><ellipse cx=\"%d\" cy=\"%d\" "
            "rx=\"3\" ry=\"7\"/><ellipse cx=\"%d\" cy=\"%d\" rx=\"3\" ry=\"7\"/></g>",
            x - 6, y + 6, x, y + 6, x + 6, y + 6, x - 6, y - 20, x + 6, y - 18);
    }
    switch (row % 4) {
        case 0:  // cabbage
            return Format(
                "<circle cx=\"%d\" cy=\"%d\" r=\"13\" fill=\"#4fa83a\"/><circle cx=\"%d\" "
                "cy=\"%d\" "
                "r=\"8\" fill=\"#8fd65e\"/><circle cx=\"%d\" cy=\"%d\" r=\"3\" fill=\"#c6f09a\"/>",
                x, y - 4, x, y - 5, x, y - 6);
        case 1:  // carrot
            return Format(
                "<g fill=\"#46a033\"><ellipse cx=\"%d\" cy=\"%d\" rx=\"3\" ry=\"10\" "
                "transform=\"rotate(-20 %d %d)\"/><ellipse cx=\"%d\" cy=\"%d\" rx=\"3\" ry=\"11\"/>"
                "<ellipse cx=\"%d\" cy=\"%d\" rx=\"3\" ry=\"10\" transform=\"rotate(20 %d "
                "%d)\"/></g>"
                "<path d=\"M%d %d h14 l-7 9z\" fill=\"#f07f1c\"/>",
                x - 5, y - 12, x - 5, y - 12, x, y - 14, x + 5, y - 12, x + 5, y - 12, x - 7,
                y - 3);
        case 2:  // pumpkin
            return Format(
                "<ellipse cx=\"%d\" cy=\"%d\" rx=\"14\" ry=\"10\" fill=\"#f39a1e\"/><ellipse "
                "cx=\"%d\" cy=\"%d\" rx=\"6\" ry=\"10\" fill=\"#f7b24a\"/><rect x=\"%d\" y=\"%d\" "
                "width=\"3\" height=\"6\" fill=\"#5b8a2a\"/>",
                x, y - 4, x, y - 4, x - 1, y - 19);
        default:  // strawberries
            return Format(
                "<path d=\"M%d %d q10 -14 20 0\" stroke=\"#3f9a2e\" stroke-width=\"3\" "
                "fill=\"none\"/>"
                "<circle cx=\"%d\" cy=\"%d\" r=\"5\" fill=\"#e2383f\"/><circle cx=\"%d\" cy=\"%d\" "
                "r=\"5\" fill=\"#e2383f\"/><circle cx=\"%d\" cy=\"%d\" r=\"4\" fill=\"#ef5a5f\"/>",
                x - 10, y - 4, x - 6, y - 2, x + 5, y - 3, x, y - 9);
    }
}

std::string Flower(int x, int y, const char* color) {
    return Format(
        "<g transform=\"translate(%d %d)\"><path d=\"M0 0v12\" stroke=\"#3f8f2a\" "
        "stroke-width=\"2\"/><g fill=\"%s\"><circle cx=\"-4\" cy=\"0\" r=\"3.5\"/><circle cx=\"4\" "
        "cy=\"0\" r=\"3.5\"/><circle cx=\"0\" cy=\"-4\" r=\"3.5\"/><circle cx=\"0\" cy=\"4\" "
        "r=\"3.5\"/></g><circle r=\"2.5\" fill=\"#ffd53d\"/></g>",
        x, y, color);
}

// The common frame of the site's ordinary pages.
std::string SitePage(std::string_view title, std::string_view nav, std::string_view main,
                     std::string_view head = {}) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">";
    page += "<meta name=\"viewport\" content=\"width=device-width\">";
    page += "<title>" + HtmlEscape(title) + "</title>";
    page += "<link rel=\"icon\" href=\"/favicon.ico\" type=\"image/svg+xml\">";
    page += "<style>" + SiteStyleSheet() + "</style>";
    page += head;
    page += "</head><body>";
    page += "<header class=\"bar\"><span class=\"brand\"><span class=\"leaf\"></span>Lumo</span>";
    page += "<nav>";
    page += nav;
    page += "</nav></header><main class=\"page\">";
    page += main;
    page += "</main><footer>Lumo 社区 · 悦禾田园 · 本地服务</footer></body></html>\n";
    return page;
}

// A page that is nothing but a picture filling the window.
std::string StagePage(std::string_view title, std::string_view content) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\" class=\"stage\"><head><meta charset=\"utf-8\">";
    page += "<title>" + HtmlEscape(title) + "</title>";
    page += "<link rel=\"icon\" href=\"/favicon.ico\" type=\"image/svg+xml\">";
    page += "<style>" + SiteStyleSheet() + "</style></head><body class=\"stage\">";
    page += content;
    page += "</body></html>\n";
    return page;
}

std::string Link(std::string_view address, std::string_view text, std::string_view cls = {}) {
    std::string out = "<a href=\"" + HtmlEscape(address) + "\"";
    if (!cls.empty()) out += " class=\"" + HtmlEscape(cls) + "\"";
    return out + ">" + HtmlEscape(text) + "</a>";
}

}  // namespace

std::string FarmPicture(FarmScene scene, std::string_view attributes) {
    const Palette p = PaletteOf(scene);
    const bool autumn = scene == FarmScene::kOldSchool;
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 800 500\" "
        "preserveAspectRatio=\"xMidYMid slice\" role=\"img\" aria-label=\"悦禾田园\" ";
    svg += attributes;
    svg += ">";
    svg += Format(
        "<defs><linearGradient id=\"sky-%s\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop "
        "offset=\"0\" "
        "stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/></linearGradient>",
        p.key, p.skyTop, p.skyBottom);
    svg += Format(
        "<linearGradient id=\"grass-%s\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
        "stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/></linearGradient></defs>",
        p.key, p.grassTop, p.grassBottom);
    svg += Format("<rect width=\"800\" height=\"500\" fill=\"url(#sky-%s)\"/>", p.key);
    // Sun with rays.
    svg += "<g transform=\"translate(680 90)\"><circle r=\"60\" fill=\"#fff3b0\" opacity=\".55\"/>";
    for (int angle = 0; angle < 360; angle += 30) {
        svg += Format(
            "<path d=\"M0 -50 L0 -66\" stroke=\"#ffc93c\" stroke-width=\"5\" "
            "stroke-linecap=\"round\" transform=\"rotate(%d)\"/>",
            angle);
    }
    svg +=
        "<circle r=\"40\" fill=\"#ffd84a\"/><circle cx=\"-12\" cy=\"-4\" r=\"4\" "
        "fill=\"#7a5a10\"/><circle cx=\"12\" cy=\"-4\" r=\"4\" fill=\"#7a5a10\"/><path d=\"M-14 "
        "12 q14 12 28 0\" stroke=\"#7a5a10\" stroke-width=\"3\" fill=\"none\" "
        "stroke-linecap=\"round\"/></g>";
    svg += Cloud(110, 80, 1.0) + Cloud(380, 55, 0.8) + Cloud(520, 130, 0.6);
    // Hills.
    svg += Format(
        "<path d=\"M0 250 Q150 170 300 240 T600 230 T800 215 V330 H0Z\" fill=\"%s\"/>"
        "<path d=\"M0 285 Q200 225 420 278 T800 262 V340 H0Z\" fill=\"%s\"/>",
        p.hillFar, p.hillNear);
    svg += Format("<rect y=\"292\" width=\"800\" height=\"208\" fill=\"url(#grass-%s)\"/>", p.key);
    // Tree.
    svg +=
        "<rect x=\"512\" y=\"230\" width=\"16\" height=\"75\" rx=\"4\" fill=\"#8a5a2b\"/>"
        "<g fill=\"#4e9a2f\"><circle cx=\"520\" cy=\"215\" r=\"36\"/><circle cx=\"494\" cy=\"238\" "
        "r=\"24\"/><circle cx=\"546\" cy=\"238\" r=\"24\"/></g>"
        "<g fill=\"#e2383f\"><circle cx=\"506\" cy=\"210\" r=\"5\"/><circle cx=\"534\" cy=\"224\" "
        "r=\"5\"/><circle cx=\"520\" cy=\"196\" r=\"5\"/></g>";
    // Barn.
    svg +=
        "<g transform=\"translate(590 190)\"><rect y=\"40\" width=\"140\" height=\"100\" "
        "fill=\"#c8412f\"/><path d=\"M-12 44 L70 -8 L152 44Z\" fill=\"#7b2f22\"/>"
        "<rect x=\"52\" y=\"10\" width=\"36\" height=\"26\" fill=\"#fff6de\" stroke=\"#7b2f22\" "
        "stroke-width=\"3\"/><rect x=\"42\" y=\"74\" width=\"56\" height=\"66\" fill=\"#fff6de\"/>"
        "<path d=\"M46 78 L94 136 M94 78 L46 136\" stroke=\"#c8412f\" stroke-width=\"5\"/>"
        "<rect x=\"42\" y=\"74\" width=\"56\" height=\"66\" fill=\"none\" stroke=\"#7b2f22\" "
        "stroke-width=\"3\"/></g>";
    // Fence.
    svg += "<g fill=\"#fffaf0\" stroke=\"#c9b48a\" stroke-width=\"1\">";
    for (int x = 16; x <= 560; x += 34) {
        svg += Format("<path d=\"M%d 318 v-28 l5 -6 l5 6 v28z\"/>", x);
    }
    svg +=
        "<rect x=\"12\" y=\"296\" width=\"562\" height=\"5\"/><rect x=\"12\" y=\"308\" "
        "width=\"562\" height=\"5\"/></g>";
    // Beds with crops.
    for (int row = 0; row < 4; ++row) {
        const int y = 338 + row * 40;
        const int left = 40 - row * 8;
        const int right = 520 + row * 8;
        svg += Format(
            "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"26\" rx=\"13\" fill=\"%s\"/><rect "
            "x=\"%d\" y=\"%d\" width=\"%d\" height=\"6\" rx=\"3\" fill=\"#000\" opacity=\".12\"/>",
            left, y, right - left, p.soil, left + 10, y + 16, right - left - 20);
        for (int x = left + 28; x < right - 14; x += 44) svg += Crop(row, x, y + 12, autumn);
    }
    svg += Flower(590, 470, "#ff8fb1") + Flower(620, 482, "#ffffff") + Flower(770, 468, "#b98cff") +
           Flower(24, 492, "#ff8fb1");
    // Sign.
    svg +=
        "<g transform=\"translate(612 372)\"><rect x=\"76\" y=\"40\" width=\"10\" height=\"48\" "
        "fill=\"#8a5628\"/><rect width=\"164\" height=\"60\" rx=\"10\" fill=\"#f0cf8a\" "
        "stroke=\"#8a5628\" stroke-width=\"4\"/>";
    svg += Format(
        "<text x=\"82\" y=\"30\" text-anchor=\"middle\" font-family=\"%s\" font-size=\"24\" "
        "font-weight=\"bold\" fill=\"#6b3d17\">悦禾田园</text><text x=\"82\" y=\"50\" "
        "text-anchor=\"middle\" font-family=\"%s\" font-size=\"13\" fill=\"#6b3d17\">%s</text></g>",
        kFontStack, kFontStack, p.label);
    svg += "</svg>";
    return svg;
}

std::string SiteStyleSheet() {
    return "*{box-sizing:border-box}"
           "html,body{margin:0;padding:0}"
           "body{font:14px/1.6 'Noto Sans CJK SC','WenQuanYi Micro Hei','Microsoft YaHei',"
           "'PingFang SC',sans-serif;color:#3b3a30;background:#f4f8ea}"
           "a{color:#2f7d1c;text-decoration:none}a:hover{text-decoration:underline}"
           ".bar{display:flex;align-items:center;gap:28px;height:56px;padding:0 28px;color:#fff;"
           "background:linear-gradient(#6cb83e,#4a9425);box-shadow:0 2px 6px rgba(40,80,20,.25)}"
           ".brand{font-size:21px;font-weight:bold;letter-spacing:1px}"
           ".leaf{display:inline-block;width:16px;height:16px;margin-right:8px;background:#c6f09a;"
           "border-radius:0 12px 0 12px;vertical-align:-1px}"
           ".bar nav a{color:#f0ffe2;margin-right:18px}"
           ".page{max-width:960px;margin:24px auto;padding:0 20px}"
           ".card{background:#fff;border-radius:10px;box-shadow:0 2px 10px rgba(60,90,30,.12);"
           "padding:20px 24px;margin-bottom:20px}"
           ".card h1,.card h2{margin:0 0 12px;color:#3f7f1f;font-size:20px}"
           ".hero{display:flex;gap:24px;align-items:center}"
           ".hero svg{width:360px;height:225px;border-radius:8px;flex:none}"
           ".btn{display:inline-block;padding:7px 22px;border:0;border-radius:18px;color:#fff;"
           "font:inherit;font-size:15px;cursor:pointer;"
           "background:linear-gradient(#ffb547,#f08c12);box-shadow:0 1px 3px rgba(150,80,0,.3)}"
           ".btn:hover{filter:brightness(1.06);text-decoration:none}"
           ".btn.quiet{background:linear-gradient(#8fd05e,#5ea636)}"
           ".muted{color:#8a8a7a;font-size:12px}"
           ".list{list-style:none;padding:0;margin:0}"
           ".list li{padding:8px 0;border-bottom:1px dashed #e1e8d2}"
           ".list li:last-child{border-bottom:0}"
           ".avatar{width:72px;height:72px;border-radius:50%;background:#ffe9a8;flex:none;"
           "border:3px solid #fff;box-shadow:0 0 0 2px #a9d86e;display:flex;align-items:center;"
           "justify-content:center}"
           ".avatar::after{content:'禾';font-size:32px;color:#7b9a36}"
           "footer{text-align:center;color:#9aa58a;font-size:12px;padding:12px 0 28px}"
           "body.stage{overflow:hidden;background:#7abf41}"
           "body.stage>svg{display:block}"
           "html.stage,html.stage body{height:100%}";
}

std::string LoginFrameStyleSheet() {
    return ".login-stage{min-height:100vh;display:flex;align-items:center;justify-content:center;"
           "background:linear-gradient(#dff3ff,#f4f8ea)}"
           "#login{width:340px;background:#fff;border-radius:10px;overflow:hidden;"
           "box-shadow:0 4px 18px rgba(60,90,30,.18)}"
           ".login-head{padding:12px 18px;color:#fff;font-size:16px;"
           "background:linear-gradient(#6cb83e,#4a9425)}"
           ".login-head small{float:right;margin-top:3px;font-size:12px;opacity:.9}"
           ".login-body{padding:18px 20px 6px}"
           ".qlogin{text-align:center;padding:6px 0 14px}"
           ".qlogin .avatar{margin:0 auto 10px}"
           ".row{display:flex;align-items:center;margin-bottom:12px}"
           ".row label{width:56px;color:#666}"
           ".row input{flex:1;min-width:0;height:32px;padding:0 8px;font:inherit;"
           "border:1px solid #cfd8c0;border-radius:4px}"
           ".row input:focus{outline:none;border-color:#6bb33c;box-shadow:0 0 0 2px "
           "rgba(107,179,60,.2)}"
           ".captcha{padding-left:56px;gap:10px}"
           ".captcha img{border:1px solid #e4dcc0;border-radius:4px}"
           ".msg{margin-bottom:12px;padding:6px 10px;color:#a05a00;background:#fff4e0;"
           "border:1px solid #f2c27a;border-radius:4px}"
           "#login_button{width:100%;margin:4px 0 12px}"
           ".login-foot{padding:10px 18px;text-align:right;font-size:12px;"
           "border-top:1px solid #eef2e6}";
}

std::string FaviconSvg() {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\"><rect width=\"32\" "
           "height=\"32\" rx=\"7\" fill=\"#5aa532\"/><path d=\"M8 24 C8 12 16 7 25 7 C25 17 19 24 "
           "8 "
           "24Z\" fill=\"#c6f09a\"/><path d=\"M9 23 L20 12\" stroke=\"#3f7f1f\" "
           "stroke-width=\"2\"/></svg>";
}

std::string LoginPage(const LoginPageModel& model) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">";
    page += "<title>Lumo 帐号登录</title>";
    page += "<link rel=\"icon\" href=\"/favicon.ico\" type=\"image/svg+xml\">";
    page += "<style>" + SiteStyleSheet() + LoginFrameStyleSheet() + "</style>";
    if (!model.styleSheet.empty()) {
        page += "<link rel=\"stylesheet\" href=\"" + HtmlEscape(model.styleSheet) + "\">";
    }
    page += "</head><body><div class=\"login-stage\"><div id=\"login\">";
    page += "<div class=\"login-head\"><span class=\"leaf\"></span>Lumo 帐号登录<small>" +
            HtmlEscape(model.farmName) + "</small></div><div class=\"login-body\">";
    page +=
        "<div id=\"qlogin\" class=\"qlogin\"><div class=\"avatar\"></div>"
        "<div>快速登录</div><p class=\"muted\">没有找到已登录的 Lumo 号码，"
        "请切换到普通登录。</p></div>";
    page += "<div id=\"web_login\" style=\"display:none\">";
    if (!model.message.empty()) {
        page += "<div id=\"err_m\" class=\"msg\" role=\"alert\">" + HtmlEscape(model.message) +
                "</div>";
    }
    page += "<form id=\"loginform\" method=\"post\" action=\"" + HtmlEscape(model.formAction) +
            "\" autocomplete=\"off\">";
    page +=
        "<div class=\"row\"><label for=\"u\">号码</label><input type=\"text\" id=\"u\" "
        "name=\"u\" maxlength=\"64\" placeholder=\"Lumo 号码\" value=\"" +
        HtmlEscape(model.number) + "\"></div>";
    page +=
        "<div class=\"row\"><label for=\"p\">密码</label><input type=\"password\" id=\"p\" "
        "name=\"p\" maxlength=\"64\"></div>";
    page +=
        "<div class=\"row\"><label for=\"verifycode\">验证码</label><input type=\"text\" "
        "id=\"verifycode\" name=\"verifycode\" maxlength=\"8\"></div>";
    page += "<div class=\"row captcha\"><img id=\"imgVerify\" src=\"" +
            HtmlEscape(model.captchaSrc) +
            "\" width=\"130\" height=\"53\" alt=\"验证码\"><span class=\"muted\">请输入图中的字符，"
            "不区分大小写</span></div>";
    page +=
        "<input type=\"submit\" id=\"login_button\" class=\"btn\" value=\"登 录\"></form></div>";
    page +=
        "</div><div class=\"login-foot\">"
        "<a id=\"label_switch_normal\" href=\"#\" role=\"button\">切换到普通登录</a>"
        "<a id=\"label_switch_quick\" href=\"#\" role=\"button\" style=\"display:none\">"
        "切换到快速登录</a></div></div></div>";
    // The switch only ever reveals the normal form, so a second click changes nothing.
    page +=
        "<script>(function(){function $(i){return document.getElementById(i);}"
        "function show(normal){$('qlogin').style.display=normal?'none':'';"
        "$('web_login').style.display=normal?'':'none';"
        "$('label_switch_normal').style.display=normal?'none':'';"
        "$('label_switch_quick').style.display=normal?'':'none';}"
        "$('label_switch_normal').addEventListener('click',function(e){e.preventDefault();"
        "show(true);});"
        "$('label_switch_quick').addEventListener('click',function(e){e.preventDefault();"
        "show(false);});";
    page += model.showNormalLogin ? "show(true);" : "show(false);";
    page += "})();</script></body></html>\n";
    return page;
}

std::string LoginSuccessPage(std::string_view nextAddress) {
    const std::string next = HtmlEscape(nextAddress);
    return SitePage("登录成功", "",
                    "<div class=\"card\"><h1>登录成功</h1><p>正在进入你的空间……</p>"
                    "<p class=\"muted\">如果页面没有自动跳转，请<a href=\"" +
                        next + "\">点击这里</a>。</p></div>",
                    "<meta http-equiv=\"refresh\" content=\"0;url=" + next + "\">");
}

std::string FriendsGamePage() {
    // The program sizes the picture through its width and height; the script lets the element's
    // properties do the same as the attributes, as they do on an object element.
    return StagePage(
        "悦禾田园 - 好友农场",
        FarmPicture(FarmScene::kFriends, "id=\"myContent\" width=\"100%\" height=\"100%\"") +
            "<script>(function(){var e=document.getElementById('myContent');"
            "['width','height'].forEach(function(n){Object.defineProperty(e,n,{configurable:true,"
            "get:function(){return e.getAttribute(n);},"
            "set:function(v){e.setAttribute(n,String(v));}});});})();</script>");
}

std::string FriendsFarmSite(std::string_view gameAddress) {
    return SitePage("悦禾田园 - 好友农场", "",
                    "<div class=\"card hero\">" + FarmPicture(FarmScene::kFriends, "") +
                        "<div><h1>悦禾田园 · 好友农场</h1><p>播种、浇水、收获，"
                        "再去好友的田里看看有什么成熟了。</p><p>" +
                        Link(gameAddress, "开始游戏", "btn") + "</p></div></div>");
}

std::string MoviePage(FarmScene scene) {
    return StagePage(
        scene == FarmScene::kOldSchool ? "悦禾田园 - 校友农场（旧版）" : "悦禾田园 - 校友农场",
        FarmPicture(scene, "id=\"sunacre\" width=\"100%\" height=\"100%\""));
}

std::string SchoolFarmSite(std::string_view movieAddress) {
    return SitePage(
        "悦禾田园 - 校友农场", "",
        "<div class=\"card hero\">" + FarmPicture(FarmScene::kSchool, "") +
            "<div><h1>悦禾田园 · 校友农场</h1><p>和同学们一起经营自己的小农场。</p><p>" +
            Link(movieAddress, "开始游戏", "btn") + "</p></div></div>");
}

std::string UserPage(std::string_view number, bool ownSpace, std::string_view gameAddress) {
    const std::string who = HtmlEscape(number);
    std::string main = "<div class=\"card hero\"><div class=\"avatar\"></div><div><h1>" + who +
                       " 的空间</h1><p class=\"muted\">" +
                       (ownSpace ? std::string("欢迎回来！今天的庄稼长得不错。")
                                 : std::string("来串个门，顺便看看他的农场。")) +
                       "</p></div></div>";
    main += "<div class=\"card\"><h2>我的应用</h2><ul class=\"list\"><li>悦禾田园 · 好友农场 — " +
            Link(gameAddress, "进入农场") +
            "</li></ul></div><div class=\"card\"><h2>日志</h2><ul class=\"list\">"
            "<li>今天的白菜收了满满一篮。<span class=\"muted\"> · 3 小时前</span></li>"
            "<li>给邻居的南瓜浇了水。<span class=\"muted\"> · 昨天</span></li></ul></div>";
    return SitePage(std::string(number) + " 的空间", "", main);
}

std::string PortalPage(std::string_view friendsLogin, std::string_view schoolLogin) {
    std::string main = "<div class=\"card hero\">" + FarmPicture(FarmScene::kFriends, "") +
                       "<div><h1>欢迎来到 Lumo</h1><p>登录后即可进入悦禾田园，"
                       "和好友、校友一起种田。</p><p>" +
                       Link(friendsLogin, "登录好友农场", "btn") + " " +
                       Link(schoolLogin, "登录校友农场", "btn quiet") + "</p></div></div>";
    main +=
        "<div class=\"card\"><h2>社区动态</h2><ul class=\"list\">"
        "<li>悦禾田园新增冬季作物：雪莲与冰草莓。</li>"
        "<li>校友农场开放班级菜园，邀请同学一起耕种。</li>"
        "<li>提示：请妥善保管你的号码和密码。</li></ul></div>";
    return SitePage("Lumo 门户",
                    Link(Site(LumoHosts::kFriendsHomeHost), "空间") +
                        Link(Site(LumoHosts::kSchoolSiteHost), "校友"),
                    main);
}

std::string FriendsHomePage(std::string_view publisherAddress, std::string_view gameAddress) {
    std::string main = "<div class=\"card hero\">" + FarmPicture(FarmScene::kFriends, "") +
                       "<div><h1>Lumo 空间</h1><p>记录生活，和好友一起经营农场。</p><p>" +
                       Link(gameAddress, "进入好友农场", "btn") +
                       " <button type=\"button\" class=\"btn quiet\" onclick=\"window.open('" +
                       HtmlEscape(gameAddress) +
                       "','_blank')\">在新窗口中打开</button></p></div></div>";
    main += "<div class=\"card\"><h2>推荐空间</h2><ul class=\"list\"><li>" +
            Link(publisherAddress, "青岚客作者的空间") +
            " <span class=\"muted\">悦禾田园老玩家</span></li>"
            "<li>小禾的菜园日记 <span class=\"muted\">暂未开放</span></li></ul></div>";
    return SitePage("Lumo 空间", Link(Site(LumoHosts::kPortalHost), "门户"), main);
}

std::string SchoolHomePage(std::string_view farmAddress) {
    std::string main = "<div class=\"card hero\">" + FarmPicture(FarmScene::kSchool, "") +
                       "<div><h1>Lumo 校友</h1><p>找回老同学，一起种一片班级菜园。</p><p>" +
                       Link(farmAddress, "进入校友农场", "btn") + "</p></div></div>";
    main +=
        "<div class=\"card\"><h2>班级动态</h2><ul class=\"list\">"
        "<li>三年二班的番茄熟了，欢迎来摘。</li>"
        "<li>校友农场每周五举行丰收评比。</li></ul></div>";
    return SitePage("Lumo 校友",
                    Link(Site(LumoHosts::kPortalHost), "门户") +
                        Link(Site(LumoHosts::kSchoolSiteHost, "/index.php"), "首页"),
                    main);
}

std::string ErrorPage(int status, std::string_view message) {
    return SitePage(std::to_string(status), "",
                    "<div class=\"card\"><h1>" + std::to_string(status) + "</h1><p>" +
                        HtmlEscape(message) + "</p></div>");
}

}  // namespace heronfarm
