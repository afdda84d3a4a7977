// Prints a graph that the runtime's formatter read back as the canonical JSON dump our own save
// tool prints (tests/fixtures/nrbf/README.md): records, dictionaries, lists and tuples numbered in
// the order a depth-first walk first reaches them, shared objects as {"$ref_to":k}, strings and
// arrays written out in full at every use, floats as the shortest text that reads back as the
// same single-precision value.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Numerics;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Text;

public sealed class DumpError : Exception {
  public DumpError(string message) : base(message) {}
}

sealed class IdentityComparer : IEqualityComparer<object> {
  public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
  public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
}

public sealed class GraphDump {
  // Deeper nesting than our own decoder accepts is refused here too.
  const int MaximumDepth = 1000;

  readonly StringBuilder m_out = new StringBuilder();
  readonly Dictionary<object, int> m_numbers = new Dictionary<object, int>(new IdentityComparer());
  int m_next = 1;
  int m_depth;

  public static string Of(object root) {
    if (!(root is 存档数据)) throw new DumpError("the root is not a 存档数据 but " + (root == null ? "null" : root.GetType().Name));
    var dump = new GraphDump();
    dump.Value(root, root.GetType());
    dump.m_out.Append('\n');
    return dump.m_out.ToString();
  }

  void Value(object value, Type declared) {
    if (value == null) { m_out.Append("null"); return; }
    Type type = value.GetType();
    if (type == typeof(string)) { Str((string)value); return; }
    if (type == typeof(int)) { m_out.Append(((int)value).ToString(CultureInfo.InvariantCulture)); return; }
    if (type == typeof(long)) { m_out.Append(((long)value).ToString(CultureInfo.InvariantCulture)); return; }
    if (type == typeof(bool)) { m_out.Append((bool)value ? "true" : "false"); return; }
    if (type == typeof(float)) { m_out.Append(FloatText.Of((float)value)); return; }
    if (type.IsArray) { Array((Array)value); return; }
    if (type.IsGenericType && type.GetGenericTypeDefinition().FullName.StartsWith("System.ValueTuple`", StringComparison.Ordinal)) {
      Tuple(value);
      return;
    }
    int seen;
    if (m_numbers.TryGetValue(value, out seen)) {
      m_out.Append("{\"$ref_to\":").Append(seen).Append('}');
      return;
    }
    int number = m_next++;
    m_numbers.Add(value, number);
    if (++m_depth > MaximumDepth) throw new DumpError("the graph nests deeper than " + MaximumDepth + " records");
    if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Dictionary<,>)) Dictionary(value, number);
    else if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>)) List(value, number);
    else Record(value, number);
    --m_depth;
  }

  void Record(object record, int number) {
    Type type = record.GetType();
    if (type.Assembly != typeof(存档数据).Assembly) throw new DumpError("unexpected class " + type.FullName);
    m_out.Append("{\"$class\":");
    Str(type.Name);
    m_out.Append(",\"$ref\":").Append(number);
    foreach (FieldInfo field in Fields(type)) {
      m_out.Append(',');
      Str(field.Name);
      m_out.Append(':');
      Value(field.GetValue(record), field.FieldType);
    }
    m_out.Append('}');
  }

  // Declaration order, which is the order the formatter writes the members in.
  public static List<FieldInfo> Fields(Type type) {
    var fields = new List<FieldInfo>(type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic));
    fields.Sort((a, b) => a.MetadataToken.CompareTo(b.MetadataToken));
    return fields;
  }

  void Dictionary(object dictionary, int number) {
    // The dictionary's own serialisation data: exactly the Version, HashSize and pairs it stores.
    var info = new SerializationInfo(dictionary.GetType(), new FormatterConverter());
    ((ISerializable)dictionary).GetObjectData(info, new StreamingContext(StreamingContextStates.All));
    m_out.Append("{\"$class\":\"Dictionary\",\"$ref\":").Append(number);
    m_out.Append(",\"version\":").Append(info.GetInt32("Version"));
    m_out.Append(",\"hashSize\":").Append(info.GetInt32("HashSize"));
    m_out.Append(",\"entries\":[");
    Array pairs = null;
    foreach (SerializationEntry entry in info) {
      if (entry.Name == "KeyValuePairs") pairs = (Array)entry.Value;
    }
    if (pairs != null) {
      bool first = true;
      foreach (object pair in pairs) {
        if (!first) m_out.Append(',');
        first = false;
        Type pairType = pair.GetType();
        m_out.Append('[');
        Value(pairType.GetProperty("Key").GetValue(pair, null), pairType.GetGenericArguments()[0]);
        m_out.Append(',');
        Value(pairType.GetProperty("Value").GetValue(pair, null), pairType.GetGenericArguments()[1]);
        m_out.Append(']');
      }
    }
    m_out.Append("]}");
  }

  void List(object list, int number) {
    Type type = list.GetType();
    const BindingFlags flags = BindingFlags.Instance | BindingFlags.NonPublic;
    var items = (Array)type.GetField("_items", flags).GetValue(list);
    int size = (int)type.GetField("_size", flags).GetValue(list);
    int version = (int)type.GetField("_version", flags).GetValue(list);
    m_out.Append("{\"$class\":\"List\",\"$ref\":").Append(number);
    m_out.Append(",\"version\":").Append(version);
    m_out.Append(",\"capacity\":").Append(items == null ? 0 : items.Length);
    m_out.Append(",\"items\":[");
    for (int i = 0; i < size; ++i) {
      if (i > 0) m_out.Append(',');
      Value(items.GetValue(i), type.GetGenericArguments()[0]);
    }
    m_out.Append("]}");
  }

  void Tuple(object tuple) {
    int number = m_next++;  // tuples are values: every one is new
    m_out.Append("{\"$class\":\"ValueTuple\",\"$ref\":").Append(number).Append(",\"items\":[");
    bool first = true;
    foreach (FieldInfo field in Fields(tuple.GetType())) {
      if (!first) m_out.Append(',');
      first = false;
      Value(field.GetValue(tuple), field.FieldType);
    }
    m_out.Append("]}");
  }

  void Array(Array array) {
    m_out.Append('[');
    for (int i = 0; i < array.Length; ++i) {
      if (i > 0) m_out.Append(',');
      Value(array.GetValue(i), array.GetType().GetElementType());
    }
    m_out.Append(']');
  }

  void Str(string text) {
    m_out.Append('"');
    foreach (char c in text) {
      switch (c) {
        case '"': m_out.Append("\\\""); break;
        case '\\': m_out.Append("\\\\"); break;
        case '\b': m_out.Append("\\b"); break;
        case '\t': m_out.Append("\\t"); break;
        case '\n': m_out.Append("\\n"); break;
        case '\f': m_out.Append("\\f"); break;
        case '\r': m_out.Append("\\r"); break;
        default:
          if (c < 0x20) m_out.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
          else m_out.Append(c);
          break;
      }
    }
    m_out.Append('"');
  }
}

// The shortest decimal text that reads back as the same float32, laid out as ECMAScript's
// number-to-string does. Exact: the float's value and the bounds of the interval of decimals that
// round to it are compared as big rationals, so nothing depends on the runtime's own formatting.
public static class FloatText {
  public static string Of(float f) {
    if (float.IsNaN(f)) return "\"NaN\"";
    if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
    if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
    int bits = BitConverter.ToInt32(BitConverter.GetBytes(f), 0);
    bool negative = bits < 0;
    int biased = (bits >> 23) & 0xff;
    long mantissa = bits & 0x7fffff;
    if (biased == 0 && mantissa == 0) return negative ? "-0" : "0";
    if (biased != 0) mantissa |= 1L << 23;
    int exponent = (biased == 0 ? 1 : biased) - 150;  // value = mantissa × 2^exponent

    // Everything scaled by 2^(shift) so that the value and both half-way points are integers.
    int shift = 2 - Math.Min(exponent, 0);
    BigInteger scale = BigInteger.One << shift;  // denominator
    BigInteger value = new BigInteger(mantissa) << (exponent + shift);
    BigInteger halfUp = (new BigInteger(2 * mantissa + 1) << (exponent + shift)) / 2;
    bool lowerGapIsHalf = mantissa == (1L << 23) && biased > 1;
    BigInteger halfDown = lowerGapIsHalf ? (new BigInteger(4 * mantissa - 1) << (exponent + shift)) / 4
                                         : (new BigInteger(2 * mantissa - 1) << (exponent + shift)) / 2;
    bool inclusive = (mantissa & 1) == 0;

    // n with 10^(n-1) <= value < 10^n.
    int n = (int)Math.Floor(Math.Log10(Math.Abs((double)f))) + 1;
    while (Ratio(value, scale, n - 1) < 0) --n;
    while (Ratio(value, scale, n) >= 0) ++n;

    for (int k = 1; k <= 9; ++k) {
      // The candidates with k digits just below and above the value.
      BigInteger numerator = value, denominator = scale;
      int power = k - n;
      if (power >= 0) numerator *= BigInteger.Pow(10, power);
      else denominator *= BigInteger.Pow(10, -power);
      BigInteger low = BigInteger.Divide(numerator, denominator);
      BigInteger best = -1;
      BigInteger bestDistance = 0;
      foreach (BigInteger candidate in new[] { low, low + 1 }) {
        if (candidate <= 0) continue;
        if (!Inside(candidate, power, scale, halfDown, halfUp, inclusive)) continue;
        BigInteger distance = BigInteger.Abs(candidate * denominator - numerator);
        if (best < 0 || distance < bestDistance || (distance == bestDistance && candidate.IsEven)) {
          best = candidate;
          bestDistance = distance;
        }
      }
      if (best < 0) continue;
      string digits = best.ToString(CultureInfo.InvariantCulture);
      int exponent10 = n;
      if (digits.Length > k) { exponent10 += 1; }  // 9.99… rounded up to 10…
      digits = digits.TrimEnd('0');
      return (negative ? "-" : "") + Layout(digits, exponent10);
    }
    throw new DumpError("no float text of 9 digits or fewer");
  }

  // Is candidate × 10^(-power) within the half-way points (given as numerators over scale)?
  static bool Inside(BigInteger candidate, int power, BigInteger scale, BigInteger halfDown, BigInteger halfUp, bool inclusive) {
    // candidate / 10^power against bound / scale: candidate × scale against bound × 10^power.
    BigInteger left = candidate * scale;
    BigInteger tenPower = power >= 0 ? BigInteger.Pow(10, power) : BigInteger.One;
    if (power < 0) left *= BigInteger.Pow(10, -power);
    BigInteger down = halfDown * tenPower, up = halfUp * tenPower;
    if (inclusive) return left >= down && left <= up;
    return left > down && left < up;
  }

  // Sign of value/scale − 10^p.
  static int Ratio(BigInteger value, BigInteger scale, int p) {
    BigInteger left = value, right = scale;
    if (p >= 0) right *= BigInteger.Pow(10, p);
    else left *= BigInteger.Pow(10, -p);
    return left.CompareTo(right);
  }

  static string Layout(string s, int n) {
    int k = s.Length;
    if (k <= n && n <= 21) return s + new string('0', n - k);
    if (0 < n && n <= 21) return s.Substring(0, n) + "." + s.Substring(n);
    if (-6 < n && n <= 0) return "0." + new string('0', -n) + s;
    int e = n - 1;
    return s.Substring(0, 1) + (k > 1 ? "." + s.Substring(1) : "") + "e" + (e >= 0 ? "+" : "-") +
           Math.Abs(e).ToString(CultureInfo.InvariantCulture);
  }
}
