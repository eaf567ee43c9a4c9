/*
 * Checks the data built into the executable: the brotli-compressed page files, their MIME types,
 * the icon and the configuration values. Several tests read the source tree at run time, through
 * paths fixed when the tests are compiled, and compare it with the embedded copy, so they need
 * that tree in place and a build made from its current state. The others feed small hand-made
 * tables, streams and pixel arrays to the same store, decompressor and icon decoder.
 */
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "package/assets.h"
#include "package/config.h"
#include "package/context.h"
#include "package/icon.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison depends
// on. A file that cannot be opened yields an empty string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST(AssetStore, EveryFileOfTheEmbeddedFolderComesBackByteForByteUnderItsKey) {
    const fs::path dist = VINTRELLE_DIST_DIR;
    const auto& store = package::AssetStore::embedded();
    // Sets make the comparison independent of order, and it fails both for a file that was not
    // embedded and for an embedded key whose file is gone.
    std::set<std::string> keys;
    for (const auto& e : store.entries()) keys.insert(std::string(e.key));
    std::set<std::string> files;
    // Without the folder the set of files stays empty, and the store is then expected to be empty
    // too.
    if (fs::is_directory(dist))
        for (const auto& f : fs::recursive_directory_iterator(dist))
            if (f.is_regular_file())
                files.insert("/" + fs::relative(f.path(), dist).generic_string());
    // Not fatal, so the contents are still compared when the two lists differ.
    EXPECT_EQ(keys, files) << "the store was built from another state of " << dist
                           << "; build again";
    for (const auto& key : files) {
        auto got = store.get(key);
        // The result has two layers: the outer one is empty for an unknown key, the inner one
        // holds the bytes or the decompression error. Both are tested before the bytes are read.
        ASSERT_TRUE(got) << key;
        ASSERT_TRUE(*got) << key << ": " << got->error();
        // The key's leading slash has to go: joining "/index.html" to a path would replace the
        // folder instead of extending it.
        EXPECT_EQ(**got, read_file(dist / key.substr(1))) << key;
    }
}

// The page build fills dist/ with the laboratory's files, listed once in tools/assets.json; this
// checks that they all made it into the store that the executable serves.
TEST(AssetStore, HoldsEveryAssetOfThePage) {
    std::ifstream in(fs::path(VINTRELLE_SOURCE_DIR) / "tools" / "assets.json");
    // The last argument turns exceptions off, so a missing or malformed file gives a discarded
    // value, which the array check below reports.
    auto keys = nlohmann::json::parse(in, nullptr, false);
    // An empty list is refused too, since the loop would then pass without checking anything.
    ASSERT_TRUE(keys.is_array() && !keys.empty()) << "tools/assets.json is no list";
    const auto& store = package::AssetStore::embedded();
    for (const auto& key : keys) EXPECT_TRUE(store.find(key.get<std::string>())) << key;
}

TEST(AssetStore, KeysAreExactAndCaseSensitive) {
    std::string page = "<!doctype html>", script = "console.log(1)";
    auto compress = [](const std::string& s) {
        // On the way in, size is the capacity of the buffer; the encoder overwrites it with the
        // number of bytes written, and the resize below cuts the buffer to that.
        std::size_t size = BrotliEncoderMaxCompressedSize(s.size()) + 16;
        std::vector<std::uint8_t> out(size);
        EXPECT_TRUE(BrotliEncoderCompress(11, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, s.size(),
                                          reinterpret_cast<const std::uint8_t*>(s.data()), &size,
                                          out.data()));
        out.resize(size);
        return out;
    };
    auto page_z = compress(page), script_z = compress(script);
    // Sorted by key, as the embed tool writes the table.
    const package::AssetEntry entries[] = {{"/index.html", page_z}, {"/kx-app.js", script_z}};
    package::AssetStore store(entries);
    EXPECT_EQ(store.get("/index.html")->value(), page);
    EXPECT_EQ(store.get("/kx-app.js")->value(), script);
    // Each key is one small step from a real one: other case, missing or doubled slash, one
    // character more or less, a trailing blank. None may match, so lookup neither normalises keys
    // nor accepts a prefix.
    for (const char* key :
         {"/INDEX.html", "/Index.html", "index.html", "/index.htm", "/index.html/", "/index.html ",
          "//index.html", "", "/", "/kx-app.jsx", "/kx-app"})
        EXPECT_FALSE(store.find(key)) << key;
}

TEST(Brotli, ABrokenStreamIsAnErrorNotData) {
    std::string text(5000, 'x');
    std::size_t size = BrotliEncoderMaxCompressedSize(text.size());
    std::vector<std::uint8_t> z(size);
    ASSERT_TRUE(BrotliEncoderCompress(11, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                      reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                      z.data()));
    z.resize(size);
    EXPECT_EQ(package::brotli_decompress(z).value(), text);
    // Two bytes short, the stream ends before the decoder has seen its end. That has to be an
    // error, even if some text could already be produced.
    auto cut = std::vector<std::uint8_t>(z.begin(), z.end() - 2);
    EXPECT_FALSE(package::brotli_decompress(cut));
    auto trailing = z;
    // A complete stream followed by one extra byte is refused too: the input must be used up
    // exactly.
    trailing.push_back(0);
    EXPECT_FALSE(package::brotli_decompress(trailing));
    EXPECT_FALSE(package::brotli_decompress(bytes_of("not brotli at all")));
}

TEST(MimeTypes, ByExtension) {
    struct Case {
        const char* key;
        const char* type;
    } cases[] = {
        {"/index.html", "text/html; charset=utf-8"},
        {"/kx-app.js", "text/javascript; charset=utf-8"},
        {"/themes.css", "text/css; charset=utf-8"},
        {"/version.json", "application/json"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/favicon.svg", "image/svg+xml"},
        {"/icons/icon-192.png", "image/png"},
        {"/fonts/commissioner-greek-wght-normal.woff2", "font/woff2"},
        {"/noextension", "application/octet-stream"},
        {"/dir.js/file", "application/octet-stream"},
    };
    // Only a dot in the last path segment starts an extension: "/dir.js/file" has none and gets
    // the general binary type, like "/noextension".
    for (const auto& c : cases) EXPECT_EQ(package::mime_type_for(c.key), c.type) << c.key;
}

TEST(Icon, WithoutAlphaTheMaskDecidesAndRedAndBlueSwap) {
    auto ico =
        bytes_of(read_file(fs::path(VINTRELLE_SOURCE_DIR) / "package/testdata/no-alpha.ico"));
    // The image is 5 by 3 although 32 is asked for: the size picks an image from the file and does
    // not scale it.
    auto image = package::decode_ico(ico, 32);
    ASSERT_TRUE(image) << image.error();
    ASSERT_EQ(image->width, 5);
    ASSERT_EQ(image->height, 3);
    ASSERT_EQ(image->rgba.size(), 5u * 3 * 4);
    // The fixture's pixel (x, y) is red 10x+1, green 100+y, blue 200+x, alpha 0; its mask marks
    // (x + y) odd as transparent.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Pixels lie row by row from the top, four bytes each with no padding. Pixel (2, 1)
            // starts at (1 * 5 + 2) * 4 = 28 and reads 21, 101, 202 with alpha 0, since 2 + 1 is
            // odd. Green changes with the row and red with the column, so a flipped image fails.
            const auto* p = &image->rgba[(y * 5 + x) * 4];
            EXPECT_EQ(p[0], 10 * x + 1) << x << "," << y;
            EXPECT_EQ(p[1], 100 + y) << x << "," << y;
            EXPECT_EQ(p[2], 200 + x) << x << "," << y;
            EXPECT_EQ(p[3], (x + y) % 2 ? 0 : 255) << x << "," << y;
        }
}

TEST(Icon, AlphaThatIsThereIsKept) {
    // Two pixels, blue-green-red-alpha; one alpha byte not 0, so the mask is not used.
    std::vector<std::uint8_t> bgra = {1, 2, 3, 0, 4, 5, 6, 128};
    // 0xC0 has its two highest bits set, one for each pixel from the left; the other bytes fill
    // the row up to four.
    std::vector<std::uint8_t> mask = {0xC0, 0, 0, 0};  // would make both transparent
    auto image = package::icon_pixels_to_rgba(2, 1, bgra, mask);
    // One alpha value other than 0 settles it for the whole image: the first pixel keeps its 0 and
    // the second its 128.
    EXPECT_EQ(image.rgba, (std::vector<std::uint8_t>{3, 2, 1, 0, 6, 5, 4, 128}));
}

TEST(Icon, MalformedFilesAreErrors) {
    EXPECT_FALSE(package::decode_ico(bytes_of(""), 32));
    EXPECT_FALSE(package::decode_ico(bytes_of("\0\0\1\0\0\0"), 32));  // no image
    auto ico =
        bytes_of(read_file(fs::path(VINTRELLE_SOURCE_DIR) / "package/testdata/no-alpha.ico"));
    auto cut = std::vector<std::uint8_t>(ico.begin(), ico.end() - 10);
    EXPECT_FALSE(package::decode_ico(cut, 32));
    auto mono = ico;
    // The offset is 6 bytes of file header plus 16 for the single directory entry plus 14 into the
    // bitmap header, so byte 36. A fixture with more images would need another offset.
    mono[6 + 16 + 14] = 1;  // the bitmap header's bit count
    auto refused = package::decode_ico(mono, 32);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "monochrome icons are not supported");
}

TEST(Icon, ThePackageIconHasSixSizesAndDecodesAtTheLargeIconSize) {
    EXPECT_EQ(package::ico_sizes(package::embedded_icon()).value(),
              (std::vector<int>{16, 24, 32, 48, 64, 256}));
    auto context = package::build_context(package::AssetStore::embedded());
    ASSERT_TRUE(context.icon);
    EXPECT_EQ(context.icon->width, 32);
    EXPECT_EQ(context.icon->height, 32);
    // Alpha is the fourth byte of a pixel: for (16, 16) that is (16 * 32 + 16) * 4 + 3 = 2115.
    auto alpha = [&](int x, int y) { return context.icon->rgba[(y * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(16, 16), 255);
    // The smallest image at least as large as the request is taken, so 100 gives 256 and 17 gives
    // 24, although 16 is nearer. Above the largest size, as with 1000, the largest one is used.
    EXPECT_EQ(package::decode_ico(package::embedded_icon(), 100).value().width, 256);
    EXPECT_EQ(package::decode_ico(package::embedded_icon(), 1000).value().width, 256);
    EXPECT_EQ(package::decode_ico(package::embedded_icon(), 17).value().width, 24);
}

TEST(Config, TheApplicationsOwnValues) {
    auto config = package::app_config();
    EXPECT_EQ(config.product_name, "Vintrelle");
    EXPECT_EQ(config.binary_name, "vintrelle");
    EXPECT_EQ(config.identifier, "com.qendo.vintrelle.desktop");
    EXPECT_EQ(config.frontend_dist, "../dist");
    EXPECT_EQ(config.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                      "icons/128x128@2x.png", "icons/icon.icns",
                                                      "icons/icon.ico"}));
    auto directives = package::csp_directives();
    // Fatal, because the loop below indexes the ten names by the position of the directive.
    ASSERT_EQ(directives.size(), 10u);
    const char* names[] = {"default-src", "script-src",  "style-src",  "font-src",   "img-src",
                           "media-src",   "connect-src", "worker-src", "object-src", "base-uri"};
    std::string joined;
    for (std::size_t i = 0; i < directives.size(); ++i) {
        // The name is the text before the first space; a directive without a space would be
        // compared whole.
        EXPECT_EQ(directives[i].substr(0, directives[i].find(' ')), names[i]);
        joined += (i ? "; " : "") + directives[i];
    }
    // The policy string must be exactly these directives in this order, joined by "; " with
    // nothing after the last.
    EXPECT_EQ(config.csp, joined);
    EXPECT_NE(config.csp.find("connect-src 'self' ipc: http://ipc.localhost data: blob:"),
              std::string::npos);

    std::vector<std::string> keys;
    for (auto& [k, v] : config.updater.items()) keys.push_back(k);
    // A plain nlohmann::json object iterates its keys in sorted order, so the expected names are
    // listed alphabetically and a new key belongs at its sorted place.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"endpoints", "pubkey", "requireSignedVersion", "windows"}));
    ASSERT_EQ(config.updater["endpoints"].size(), 1u);
    auto endpoint = config.updater["endpoints"][0].get<std::string>();
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(endpoint.rfind("https://", 0), 0u);
    EXPECT_TRUE(endpoint.ends_with("/vintrelle/update.json"));
    EXPECT_EQ(config.updater["pubkey"].get<std::string>().size(), 152u);
    EXPECT_EQ(config.updater["requireSignedVersion"], true);
    EXPECT_EQ(config.updater["windows"], (nlohmann::json{{"installMode", "passive"}}));

    auto info = package::package_info();
    EXPECT_EQ(info.name, "Vintrelle");
    EXPECT_EQ(info.authors, "");
    EXPECT_EQ(info.description, "Nordavel desktop app: the site's page inside a window, offline");
    EXPECT_EQ(info.package_name, "kx-vintrelle");
}

// The page's identity record is a plain script of its own (it also runs on the website), so it
// keeps a copy of the version and the public site: the copy the executable serves must agree with
// the record that package.json generates.
TEST(Config, ThePageServedByTheShellNamesTheRecordsVersionAndSite) {
    auto script = package::AssetStore::embedded().get("/kx-app.js");
    // Both layers are checked, key found and data decompressed, because the helper below
    // dereferences twice.
    ASSERT_TRUE(script && *script) << "the store has no /kx-app.js";
    // Takes the first "name: '...'" in the script and returns what stands between the single
    // quotes. The word boundary keeps a longer name that merely ends in this one from matching.
    // With no match the result is empty, and the comparison fails instead of reading a missing
    // value.
    auto field = [&](const char* name) -> std::optional<std::string> {
        std::smatch match;
        std::regex pattern(std::string("\\b") + name + ":\\s*'([^']*)'");
        if (!std::regex_search(**script, match, pattern)) return std::nullopt;
        // The match refers into the script's text, so the captured part is copied out as a string.
        return match[1].str();
    };
    EXPECT_EQ(field("version"), std::string(package::kVersion));
    EXPECT_EQ(field("site"), std::string(package::kPublicSite));
    // The configuration and the package information must repeat the same constant, so all copies
    // of the version have to change together.
    EXPECT_EQ(package::app_config().version, package::kVersion);
    EXPECT_EQ(package::package_info().version.text(), package::kVersion);
}

}  // namespace
