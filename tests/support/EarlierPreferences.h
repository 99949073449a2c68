#pragma once
// A preference file as an earlier run of the app left it: not a first run, and every value
// unlike its first-run default, so a file lost or rewritten from the defaults shows.

inline constexpr const char* kEarlierPreferences = R"(<?xml version="1.0"?>
<preferences>
  <entry key="curIndex" type="int">1</entry>
  <entry key="dbScale" type="float">1</entry>
  <entry key="double1" type="float">0.5</entry>
  <entry key="double2" type="float">0.75</entry>
  <entry key="isHaveSaveFileXml" type="bool">true</entry>
  <entry key="isText" type="bool">true</entry>
  <entry key="pk1" type="float">0.25</entry>
  <entry key="pk2" type="float">0.5</entry>
  <entry key="pkScale" type="float">1</entry>
  <entry key="sgScale" type="float">1</entry>
  <entry key="single" type="float">0.30000001</entry>
</preferences>
)";
// The single screen's position in that file.
inline constexpr float kEarlierSingle = 0.3f;
