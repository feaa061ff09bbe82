// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Picture.h"
#include "RawPictures.h"

namespace {

const QStringList GeneratedFiles = {
    "board.bmp",
    "markmask.bmp",
    "mark.bmp",
    "flowermask.bmp",
    "flower.bmp",
    "background.bmp",
    "about.bmp",
    "mainicon.ico",
    "dialogicon.ico",
    "icons/sorimba-16.png",
    "icons/sorimba-48.png",
    "icons/sorimba-64.png",
    "icons/sorimba-128.png",
    "icons/sorimba-256.png",
};

// Runs the built generator into a fresh directory, once per test process (a few seconds).
class Regeneration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        QProcess generator;
        generator.start(QStringLiteral(SORIMBA_PICTUREGEN), {dir_->path()});
        ASSERT_TRUE(generator.waitForFinished(120000));
        exitCode_ = generator.exitCode();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static QString Fresh(const QString& name) { return dir_->filePath(name); }
    static QString Committed(const QString& name) {
        return QStringLiteral(SORIMBA_RESOURCES_DIR "/") + name;
    }

    static inline QTemporaryDir* dir_ = nullptr;
    static inline int exitCode_ = -1;
};

TEST_F(Regeneration, EveryCommittedFileComesOutByteForByte) {
    ASSERT_EQ(exitCode_, 0);
    for (const QString& name : GeneratedFiles) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QFile::exists(Fresh(name)));
        ASSERT_TRUE(QFile::exists(Committed(name)));
        const QByteArray fresh = ReadAll(Fresh(name));
        const QByteArray committed = ReadAll(Committed(name));
        ASSERT_EQ(fresh.size(), committed.size());
        EXPECT_TRUE(fresh == committed) << "regenerate with the sorimba_regenerate_pictures "
                                           "target, look at the pictures and commit them";
    }
}

TEST_F(Regeneration, WritesNothingElse) {
    QStringList written = QDir(dir_->path()).entryList(QDir::Files);
    for (const QString& icon : QDir(dir_->filePath("icons")).entryList(QDir::Files)) {
        written << "icons/" + icon;
    }
    QStringList expected = GeneratedFiles;
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
}

// What the program loads is what is committed: the resource names the drawing code asks for
// all exist and hold the files' bytes.
TEST(BuiltInPictures, ResourcesHoldTheCommittedFiles) {
    const std::vector<std::pair<QString, QString>> pictures = {
        {Pictures::Board, "board.bmp"},
        {Pictures::MarkMask, "markmask.bmp"},
        {Pictures::Mark, "mark.bmp"},
        {Pictures::FlowerMask, "flowermask.bmp"},
        {Pictures::Flower, "flower.bmp"},
        {Pictures::Background, "background.bmp"},
        {Pictures::About, "about.bmp"},
        {Pictures::MainIcon, "mainicon.ico"},
        {Pictures::DialogIcon, "dialogicon.ico"},
    };
    for (const auto& [resource, file] : pictures) {
        SCOPED_TRACE(resource.toStdString());
        ASSERT_TRUE(QFile::exists(resource));
        EXPECT_TRUE(ReadAll(resource) == ReadAll(QStringLiteral(SORIMBA_RESOURCES_DIR "/") + file));
    }
}

}  // namespace
